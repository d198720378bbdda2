// PlayerSkinManager: the grid of skins — building the pages and items, a tap on an item, and
// buying. (The first frame, the theme and the prompts are in PlayerSkinManager.cpp.)
//
// An item's children, by position: 0 background image, 1 selection mark, 2 lock mark,
// 3 price tag (its child 1 carries the price text), 4 tap target; the model comes after them.

#include <cstdint>

#include "ambient/SelfRotation.hpp"
#include "menus/PlayerSkinManager.hpp"
#include "menus/SkinUnlockCelebration.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/PagedScrollView.hpp"
#include "platform/ui/UIButton.hpp"
#include "platform/ui/UIImage.hpp"
#include "platform/ui/UIText.hpp"
#include "services/GameManager.hpp"
#include "sound/GameAudio.hpp"

namespace quorbel {

namespace {

constexpr std::size_t background = 0;
constexpr std::size_t selectionMark = 1;
constexpr std::size_t lockMark = 2;
constexpr std::size_t priceTag = 3;
constexpr std::size_t tapTarget = 4;
constexpr std::size_t modelAt = 2;  // the model's own child 2: its flash effect
// Every skin's model is one unit across: one scale shows them all at one size.
constexpr float modelScale = 70.0f;
constexpr glm::vec3 modelPosition{0.0f, 50.0f, 0.0f};

// A child the item does not have is skipped without effect.
void setShown(engine::GameObject& item, std::size_t child, bool shown) {
    if (engine::GameObject* o = item.childOrNull(child)) o->setActive(shown);
}

// Does nothing when the child is missing or carries no UIImage.
void tint(engine::GameObject& item, std::size_t child, engine::Color color) {
    engine::GameObject* o = item.childOrNull(child);
    if (auto* image = o != nullptr ? o->getComponent<engine::UIImage>() : nullptr) image->color = color;
}

// Goes down two levels, from the item to its price tag and on to the tag's child 1. The result is
// null when any step is missing, so callers check it.
engine::UIText* priceText(engine::GameObject& item) {
    engine::GameObject* tag = item.childOrNull(priceTag);
    engine::GameObject* label = tag != nullptr ? tag->childOrNull(1) : nullptr;
    return label != nullptr ? label->getComponent<engine::UIText>() : nullptr;
}

}  // namespace

// With skinBits 5 (binary 101), skins 0 and 2 are owned and skin 1 is not. Shifting as unsigned
// matters once bit 31 is set, because the int is then negative.
bool PlayerSkinManager::owns(int skinBits, int n) {
    // Bit n mod 32: a skin past 31 shares the bit of its number minus 32.
    return ((static_cast<std::uint32_t>(skinBits) >> (static_cast<std::uint32_t>(n) % 32U)) & 1U) != 0;
}

// Skin 3 reads " x 750" and skin 0 reads " x 0".
void PlayerSkinManager::setPriceText(engine::GameObject& item, int n) {
    if (engine::UIText* text = priceText(item)) text->text = " x " + std::to_string(n * pricePerSkin);
}

void PlayerSkinManager::addSkinItem(const Colors& colors) { buildPages(&colors); }

// Each call appends a fresh set of pages to the content, so it is meant to run once. Pages and
// items are added in skin order, which refreshMarks relies on to number them again.
void PlayerSkinManager::buildPages(const Colors* colors) {
    engine::GameObject* content = skinScrollContainer ? skinScrollContainer->childOrNull(0) : nullptr;
    if (totalBody > 0 && skinContainer && content != nullptr) {
        // Rounds up: 10 skins give (10 + 8) / 9 = 2 pages, while 9 skins give 17 / 9 = 1.
        const int pages = (totalBody + itemsPerPage - 1) / itemsPerPage;
        int n = 0;
        for (int p = 0; p < pages; ++p) {
            engine::GameObject& page = world().instantiate(*skinContainer);
            page.setActive(true);
            // n carries on from page to page, so the second page starts at skin 9. The test
            // against totalBody ends a last page that is only partly filled.
            for (int slot = 0; slot < itemsPerPage && n < totalBody; ++slot, ++n) buildItem(n, page, colors);
            page.setParent(content, false);
        }
    }
    // Done even when no page was built. The check keeps a scroll view that is already there, with
    // its own settings.
    if (skinScrollContainer && skinScrollContainer->getComponent<engine::PagedScrollView>() == nullptr) {
        auto& view = skinScrollContainer->addComponent<engine::PagedScrollView>();
        view.startingPage = 0;
        view.fastSwipeThresholdTime = 0.3f;
        view.fastSwipeThresholdDistance = 100.0f;
        view.decelerationRate = 15.0f;
    }
}

void PlayerSkinManager::buildItem(int n, engine::GameObject& page, const Colors* colors) {
    if (!skinItem) return;
    engine::GameObject& item = world().instantiate(*skinItem);
    item.setActive(true);

    engine::GameObject& model = world().instantiate(*bodys[static_cast<std::size_t>(n)]);
    // A model under a UI item is placed in canvas units from the centre of the item's rect.
    model.setParent(&item, false);
    if (engine::GameObject* flash = model.childOrNull(modelAt)) flash->setActive(false);
    model.transform().setLocalPosition(modelPosition);
    auto& turn = model.addComponent<SelfRotation>();
    turn.speed = 2.0f;
    turn.rotation = -45.0f;
    model.transform().setLocalScale(glm::vec3(modelScale));

    item.setParent(&page, false);
    const engine::Color textColor = colors != nullptr ? getColor(colors->textcolor) : engine::Color{};
    if (colors != nullptr) {
        tint(item, background, textColor);
        tint(item, selectionMark, textColor);
    }
    if (engine::GameObject* target = item.childOrNull(tapTarget)) {
        if (auto* button = target->getComponent<engine::UIButton>()) {
            const engine::Ref<PlayerSkinManager> self(this);
            button->onClick.attach([self, n] {
                if (PlayerSkinManager* shop = self.get()) shop->onPlayerSkinClick(n);
            });
        }
    }
    setPriceText(item, n);
    if (engine::UIText* text = priceText(item); text != nullptr && colors != nullptr) text->color = textColor;
    const GameManager* gm = GameManager::manager.get();
    const int selected = gm != nullptr ? gm->playerIndex : 0;
    const int bits = gm != nullptr ? gm->playerSkinIndex : 0;
    setShown(item, selectionMark, n == selected);
    setShown(item, priceTag, n != selected);
    // This decides the price tag: it ends up on exactly the skins not owned.
    setShown(item, lockMark, !owns(bits, n));
    setShown(item, priceTag, !owns(bits, n));
}

void PlayerSkinManager::onPlayerSkinClick(int index) {
    itemRingPos = index;
    if (!skinScrollContainer) return;
    GameManager* gm = GameManager::manager.get();
    const int bits = gm != nullptr ? gm->playerSkinIndex : 0;
    if (!owns(bits, index)) {
        // A balance equal to the price is enough.
        if (diamondScore < index * pricePerSkin) {
            showErrorAlert();
        } else {
            if (buyLine) buyLine->text = "Spend " + std::to_string(index * pricePerSkin) + " diamonds on this skin?";
            showBuyAlert();
        }
        return;
    }
    GameAudio::play(sounds::select);
    refreshMarks(index);
}

// Walks the pages in the order buildPages made them, so the running count i is the skin number.
// The caller must have checked skinScrollContainer, which is used here without a test.
void PlayerSkinManager::refreshMarks(int index) {
    engine::GameObject* content = skinScrollContainer->childOrNull(0);
    if (content == nullptr) return;
    GameManager* gm = GameManager::manager.get();
    int i = 0;
    for (std::size_t p = 0; p < content->childCount(); ++p) {
        engine::GameObject& page = content->child(p);
        for (std::size_t k = 0; k < page.childCount(); ++k) {
            // Children beyond the number of skins are left untouched.
            if (i >= totalBody) continue;
            engine::GameObject& item = page.child(k);
            setPriceText(item, i);
            if (i == index) {
                setShown(item, selectionMark, true);
                setShown(item, priceTag, false);
                // The selection is recorded only when the walk reaches the tapped item, both in
                // the field and through setPlayerIndex.
                if (gm != nullptr) {
                    gm->playerIndex = index;
                    gm->setPlayerIndex(index);
                }
            } else {
                setShown(item, selectionMark, false);
                setShown(item, priceTag, true);
            }
            // Ownership is read again for each item, so a skin just bought loses its lock and
            // price in this pass.
            const bool owned = gm != nullptr && owns(gm->playerSkinIndex, i);
            setShown(item, lockMark, !owned);
            setShown(item, priceTag, !owned);
            ++i;
        }
    }
}

void PlayerSkinManager::buyItem() {
    GameAudio::play(sounds::buy);
    GameManager* gm = GameManager::manager.get();
    if (gm == nullptr) {
        payAndOwn();
        celebrateBought();
        return;
    }
    // One transaction: a kill at any instant leaves the diamonds unspent and the skin not
    // owned, or the skin bought, paid for and selected.
    gm->storeTogether([this] { payAndOwn(); });
    if (owns(gm->playerSkinIndex, itemRingPos)) celebrateBought();
}

void PlayerSkinManager::celebrateBought() {
    SkinUnlockCelebration* party = celebration.get();
    if (party == nullptr || itemRingPos < 0 || static_cast<std::size_t>(itemRingPos) >= bodys.size()) return;
    // The theme's own colours, and white and gold to make it a party in every theme.
    std::vector<engine::Color> colours = {{1.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 0.8f, 0.2f, 1.0f}};
    const Response themes = readColorList(json);
    const GameManager* gm = GameManager::manager.get();
    const int index = gm != nullptr ? gm->colorIndex : 0;
    if (index >= 0 && static_cast<std::size_t>(index) < themes.colors.size()) {
        const Colors& c = themes.colors[static_cast<std::size_t>(index)];
        for (const std::string* text : {&c.player, &c.obstacle, &c.raodcolor, &c.textcolor}) {
            engine::Color colour = getColor(*text);
            colour.w = 1.0f;
            colours.push_back(colour);
        }
    }
    party->celebrate(*bodys[static_cast<std::size_t>(itemRingPos)], colours);
}

void PlayerSkinManager::payAndOwn() {
    diamondScore -= itemRingPos * pricePerSkin;
    GameManager* gm = GameManager::manager.get();
    if (gm != nullptr) {
        gm->setScore(diamondScore);
        gm->diamondScore = gm->getScoreFromPref();
    }
    if (diamondScoreText) diamondScoreText->text = "x " + std::to_string(diamondScore);
    if (gm != nullptr) {
        const std::uint32_t bit = 1U << (static_cast<std::uint32_t>(itemRingPos) % 32U);
        gm->playerSkinIndex = static_cast<int>(static_cast<std::uint32_t>(gm->playerSkinIndex) | bit);
        gm->setPlayerSkinIndex(gm->playerSkinIndex);
    }
    onPlayerSkinClick(itemRingPos);
    hideBuyAlert();
}

}  // namespace quorbel
