#include "menus/PlayerSkinManager.hpp"

#include "platform/core/HtmlColor.hpp"
#include "platform/core/Resources.hpp"
#include "platform/core/World.hpp"
#include "platform/graphics/Camera.hpp"
#include "platform/ui/Animator.hpp"
#include "platform/ui/PagedScrollView.hpp"
#include "platform/ui/UIImage.hpp"
#include "platform/ui/UIText.hpp"
#include "run/LevelChanger.hpp"
#include "services/Constant.hpp"
#include "services/GameManager.hpp"
#include "services/GameScenes.hpp"
#include "services/SkinTemplates.hpp"
#include "services/ThemePaint.hpp"
#include "sound/GameAudio.hpp"

namespace quorbel {

namespace {


// Null both when the container is unset and when it has no scroll view yet, so paging before the
// grid is built does nothing.
engine::PagedScrollView* scrollView(const engine::Ref<engine::GameObject>& container) {
    return container ? container->getComponent<engine::PagedScrollView>() : nullptr;
}

}  // namespace

void PlayerSkinManager::start() {
    GameManager* gm = GameManager::manager.get();
    if (gm != nullptr && gm->isBannerShow) loadBanner();
    bodys = SkinTemplates::load(world());
    totalBody = static_cast<int>(bodys.size());
    // Through GameManager, so a list the store refused (a full disk) still paints the shop.
    json = gm != nullptr ? gm->getColors() : std::string();
    const Response themes = readColorList(json);
    diamondScore = gm != nullptr ? gm->getScoreFromPref() : 0;
    // The first frame writes the balance with a leading space; a purchase writes it without.
    if (diamondScoreText) diamondScoreText->text = " x " + std::to_string(diamondScore);
    if (gm != nullptr) {
        gm->playerSkinIndex = gm->getPlayerSkinIndex();
        gm->playerIndex = gm->getPlayerIndex();
    }
    if (themes.colors.empty()) return;
    const int index = gm != nullptr ? gm->colorIndex : 0;
    // An index drawn from a longer list than the one stored now keeps the scene's colours
    // (the items keep their template's) rather than reading past the list; the grid is built.
    if (index < 0 || static_cast<std::size_t>(index) >= themes.colors.size()) {
        buildPages(nullptr);
        return;
    }
    const Colors& theme = themes.colors[static_cast<std::size_t>(index)];
    applyColors(theme);
    addSkinItem(theme);
}

void PlayerSkinManager::update() {
    // The key's state in this frame, not a press.
    if (world().input().backHeld()) gotoBack();
}

void PlayerSkinManager::onDestroy() {
    if (GameManager* gm = GameManager::manager.get(); gm != nullptr && gm->isBannerShow) gm->destroyBanner();
}

// Asks for nothing until the ad SDK is initialised, and does not try again later.
void PlayerSkinManager::loadBanner() {
    GameManager* gm = GameManager::manager.get();
    if (gm == nullptr || !gm->isSDKInitialize) return;
    gm->requestBanner();
}

// Buttons take the two colours the other way round, text colour behind and background colour on
// the label, so the label stands out as much as text does on the page.
void PlayerSkinManager::applyColors(const Colors& c) {
    const engine::Color background = getColor(c.background);
    const engine::Color textColor = getColor(c.textcolor);
    if (camera) camera->backgroundColor = background;
    paintAll(allText, textColor);
    paintAll(allImage, textColor);
    paintAll(menuBackground, background);
    paintAll(menuText, textColor);
    paintAll(buttonBackground, textColor);
    paintAll(buttonText, background);
}

void PlayerSkinManager::fireBuyMenu(const char* trigger) {
    if (engine::Animator* animator = buyMenu.get()) animator->setTrigger(trigger);
}

void PlayerSkinManager::showBuyAlert() {
    GameAudio::play(sounds::prompt);
    fireBuyMenu("showBuyAlert");
}

void PlayerSkinManager::hideBuyAlert() { fireBuyMenu("hideBuyAlert"); }

void PlayerSkinManager::showErrorAlert() {
    GameAudio::play(sounds::denied);
    fireBuyMenu("showErrorAlert");
}

void PlayerSkinManager::hideErroAlert() { fireBuyMenu("hideErrorAlert"); }

void PlayerSkinManager::nextPage() {
    if (engine::PagedScrollView* view = scrollView(skinScrollContainer)) view->moveTo(view->currentPage() + 1);
}

void PlayerSkinManager::prviousPage() {
    if (engine::PagedScrollView* view = scrollView(skinScrollContainer)) view->moveTo(view->currentPage() - 1);
}

void PlayerSkinManager::gotoBack() {
    if (LevelChanger* changer = levelChanger.get()) changer->fadeToLevel(std::string(GameScenes::launcher));
}

engine::Color PlayerSkinManager::getColor(std::string_view color) {
    return engine::parseHtmlColor(color).value_or(engine::transparentBlack);
}

PlayerSkinManager::Response PlayerSkinManager::readColorList(std::string_view storedText) {
    // Same layout and mapping as every other reader of the list; the shop keeps its own records.
    Response response;
    // The braces fill Colors by position, so this order must match the order of the struct's
    // members; all are strings, and a swap would still compile.
    for (const Constant::Colors& c : Constant::readColorList(storedText).colors) {
        response.colors.push_back(Colors{c.background, c.obstacle, c.player, c.playertrails, c.raodcolor, c.textcolor});
    }
    return response;
}

}  // namespace quorbel
