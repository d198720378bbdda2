// The skin shop: its grid (pages, prices, marks, models), selecting owned skins, buying with
// enough and with too few diamonds, the prompts, the back key and the banner, through the
// real scene, the real frame loop and the real store.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

#include "MenuFixture.hpp"
#include "ambient/SelfRotation.hpp"
#include "menus/SkinUnlockCelebration.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/graphics/Camera.hpp"
#include "platform/store/PreferencesStore.hpp"
#include "platform/ui/Animator.hpp"
#include "platform/ui/PagedScrollView.hpp"

namespace {

using quorbel::GameManager;

/// Stored values for a visit to the shop.
struct Stored {
    int score = 0;
    // A bit mask with one bit per skin: bit n set means skin n is owned, so the default 1 owns
    // skin 0 alone.
    int owned = 1;
    int selected = 0;
};

class SkinShopMenu : public menu_test::MenuFixture {
protected:
    // Writes the values through the game manager's own setters in the callback given to openShop,
    // so the shop builds its grid from them. The struct is captured by value, so the callback
    // doesn't depend on this call's argument.
    void visit(Stored s) {
        openShop([s](GameManager& gm) {
            gm.setScore(s.score);
            gm.setPlayerSkinIndex(s.owned);
            gm.setPlayerIndex(s.selected);
        });
    }

    // The container's first child holds one child per page, and each page holds its items
    // directly. With an empty theme list it has no children at all.
    engine::GameObject& content() { return shop().skinScrollContainer->child(0); }
    /// Every item, page by page, in order.
    std::vector<engine::GameObject*> items() {
        // Collected afresh on each call, because the items belong to the open scene: pointers kept
        // from one visit would not hold in the next.
        std::vector<engine::GameObject*> out;
        for (std::size_t p = 0; p < content().childCount(); ++p) {
            for (std::size_t i = 0; i < content().child(p).childCount(); ++i) out.push_back(&content().child(p).child(i));
        }
        return out;
    }
    // at() makes a bad index throw instead of reading past the list. A negative n turns into a
    // huge size_t and throws too.
    engine::GameObject& item(int n) { return *items().at(static_cast<std::size_t>(n)); }
    // This and the helpers below go by child order within an item: 0 a tinted image, 1 the
    // selected mark, 2 the lock, 3 the price, 4 the button, 5 the model. Reordering an item's
    // children breaks them all.
    bool selected(int n) { return item(n).child(1).activeSelf(); }
    bool locked(int n) { return item(n).child(2).activeSelf(); }
    bool priced(int n) { return item(n).child(3).activeSelf(); }
    const std::string& price(int n) { return item(n).child(3).child(1).getComponent<engine::UIText>()->text; }
    /// Taps skin `n` as a player would: its page scrolled into view first (pages out of view
    /// can't be tapped).
    bool tapSkin(int n) {
        auto* view = shop().skinScrollContainer->getComponent<engine::PagedScrollView>();
        // Pages hold nine skins, so integer division gives the page: skin 3 is on page 0, skin 10
        // on page 1. jumpTo lands there at once, where moveTo would take many frames to settle.
        view->jumpTo(n / 9);
        session_->runFrames(1);
        // The result says whether the button took the click, so a test that asserts on it fails at
        // the tap and not at some later check.
        return item(n).child(4).getComponent<engine::UIButton>()->click();
    }
    std::string prompt() { return shop().buyMenu->currentState(); }
    // The fallback is a value no test stores, so a key that was never written can't pass for a
    // real 0 or 1.
    int storedInt(const std::string& key) { return store().getInt(key, -12345); }
};

TEST_F(SkinShopMenu, ThirteenSkinsMakeTwoPagesOfNineAndFour) {
    visit({});
    ASSERT_EQ(shop().skinCount(), 13);
    // An ASSERT, since child(1) below needs the second page to exist. Thirteen skins fill one page
    // of nine and leave four.
    ASSERT_EQ(content().childCount(), 2u);
    EXPECT_EQ(content().child(0).childCount(), 9u);
    EXPECT_EQ(content().child(1).childCount(), 4u);
    auto* view = shop().skinScrollContainer->getComponent<engine::PagedScrollView>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->pageCount(), 2);
    // These settings decide what counts as a fast swipe. A quick drag of 90 units, for example,
    // stays under the distance of 100 and so doesn't turn the page.
    EXPECT_FLOAT_EQ(view->fastSwipeThresholdTime, 0.3f);
    EXPECT_FLOAT_EQ(view->fastSwipeThresholdDistance, 100.0f);
    EXPECT_FLOAT_EQ(view->decelerationRate, 15.0f);
    EXPECT_EQ(view->currentPage(), 0);
}

TEST_F(SkinShopMenu, EveryItemShowsItsPriceAndMarksByOwnershipAndSelection) {
    // Owned: 0, 1, 3 and 10; selected: 3.
    visit({.score = 1000, .owned = 0b10000001011, .selected = 3});
    // The text set on opening starts with a space. The one written after a purchase doesn't, as
    // the buying test expects "x 250".
    EXPECT_EQ(shop().diamondScoreText->text, " x 1000");
    for (int n = 0; n < 13; ++n) {
        // The price is 250 times the skin's index, so skin 0 reads " x 0" and skin 4 " x 1000".
        // Owned items have the text too; only its parent is inactive.
        EXPECT_EQ(price(n), " x " + std::to_string(250 * n)) << n;
        // The bits of 0b10000001011 spelled out by hand, so the check doesn't share the shop's own
        // mask arithmetic.
        const bool owned = n == 0 || n == 1 || n == 3 || n == 10;
        EXPECT_EQ(locked(n), !owned) << n;
        EXPECT_EQ(priced(n), !owned) << n;
        EXPECT_EQ(selected(n), n == 3) << n;
    }
    EXPECT_EQ(price(12), " x 3000");
    // Opening the shop must leave both the mask and the selection as they were stored.
    EXPECT_EQ(game().playerSkinIndex, 0b10000001011);
    EXPECT_EQ(game().playerIndex, 3);
}

TEST_F(SkinShopMenu, ModelsTurnInTheirItemsAllAtOneScale) {
    visit({});
    for (int n = 0; n < 13; ++n) {
        engine::GameObject& i = item(n);
        // The model is the sixth and last child, so the count is asserted before child(5) is used.
        ASSERT_EQ(i.childCount(), 6u) << n;
        engine::GameObject& model = i.child(5);
        EXPECT_EQ(model.transform().localScale(), glm::vec3(70.0f)) << n;  // every skin is one unit across
        EXPECT_FALSE(model.child(2).activeSelf()) << n;  // the flash effect
        EXPECT_EQ(model.transform().localPosition(), glm::vec3(0.0f, 50.0f, 0.0f)) << n;
        auto* turn = model.getComponent<quorbel::SelfRotation>();
        ASSERT_NE(turn, nullptr) << n;
        // Only the product matters to the turn, so the test leaves open which of the two factors
        // carries the minus sign. The result is -90 degrees a second.
        EXPECT_FLOAT_EQ(turn->speed * turn->rotation, -90.0f) << n;
    }
    // Half a second later every model has turned 45 degrees clockwise seen from above.
    const glm::quat before = item(7).child(5).transform().localRotation();
    // Thirty frames at 60 a second are half a second, and 90 degrees a second over that time gives
    // 45.
    session_->runFrames(30);
    // Undoing the earlier rotation leaves just the turn made in between, whatever angle the model
    // had at the start.
    const glm::quat turned = glm::inverse(before) * item(7).child(5).transform().localRotation();
    EXPECT_NEAR(glm::degrees(glm::angle(turned)), 45.0f, 0.5f);
    // The angle of a quaternion carries no direction, so the sense of the turn shows in the axis:
    // pointing down the y axis means clockwise from above.
    EXPECT_LT(glm::axis(turned).y, -0.99f);
}

TEST_F(SkinShopMenu, TappingAnOwnedSkinSelectsAndStoresItAndUpdatesEveryPage) {
    // Skins 0, 1 and 10 are owned, which puts owned skins on both pages. The selection can then
    // move from one page to the other and back.
    visit({.score = 0, .owned = 0b10000000011, .selected = 0});
    ASSERT_TRUE(tapSkin(10));  // on the second page
    EXPECT_EQ(game().playerIndex, 10);
    EXPECT_EQ(storedInt("playerIndex"), 10);
    EXPECT_TRUE(selected(10));
    EXPECT_FALSE(priced(10));
    // Skin 0 is on the page now out of view. Its mark has to go as well, or two skins would look
    // selected.
    EXPECT_FALSE(selected(0));
    EXPECT_EQ(prompt(), "Hidden");
    ASSERT_TRUE(tapSkin(1));
    EXPECT_TRUE(selected(1));
    EXPECT_FALSE(selected(10));
    EXPECT_EQ(storedInt("playerIndex"), 1);
    // Tapping the selected skin again changes nothing visible.
    ASSERT_TRUE(tapSkin(1));
    EXPECT_TRUE(selected(1));
    EXPECT_EQ(storedInt("playerIndex"), 1);
}

TEST_F(SkinShopMenu, ThePageDotsShowWhichOfTheTwoPagesIsOpen) {
    visit({});
    // The dots are read only after a frame has run, here and again after the jump, so that they
    // have had a chance to follow the view's page.
    session_->runFrames(1);
    engine::GameObject& dots = *object("PageDots");
    ASSERT_EQ(dots.childCount(), 2u);
    // The w component of the colour is its alpha: the open page's dot is fully opaque and the
    // other is under half.
    auto alpha = [&](std::size_t i) { return dots.child(i).getComponent<engine::UIImage>()->color.w; };
    EXPECT_EQ(alpha(0), 1.0f);
    EXPECT_LT(alpha(1), 0.5f);
    shop().skinScrollContainer->getComponent<engine::PagedScrollView>()->jumpTo(1);
    session_->runFrames(1);
    EXPECT_LT(alpha(0), 0.5f);
    EXPECT_EQ(alpha(1), 1.0f);
}

// One offer: the balance, the skin tapped, the animator state the prompt must enter and the name
// of the panel that must appear.
struct OfferCase {
    int score;
    int skin;
    const char* state;
    const char* panel;
};

// GoogleTest prints a parameter through this operator, so a failing case reads as a sentence and
// not as raw bytes.
std::ostream& operator<<(std::ostream& out, const OfferCase& c) {
    return out << "skin " << c.skin << " with " << c.score << " diamonds";
}

class SkinShopOffer : public SkinShopMenu, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(SkinShopOffer, ASkinNotOwnedIsOfferedWhenTheBalanceCoversIt) {
    const OfferCase c = GetParam();
    visit({.score = c.score, .owned = 0b1, .selected = 0});
    ASSERT_TRUE(tapSkin(c.skin));
    EXPECT_EQ(shop().tappedSkin(), c.skin);
    EXPECT_EQ(prompt(), c.state);
    // The click changes the prompt's state at once, but the panel is looked at only after a frame,
    // when the animator has been able to switch it on.
    session_->runFrames(1);
    EXPECT_TRUE(object(c.panel)->activeSelf());
    // The shortage prompt is a different panel without this line, so the text is compared for the
    // purchase prompt only. For skin 3 it names 750.
    if (std::string(c.panel) == "BuyAlert") {
        // The purchase prompt names the price.
        EXPECT_EQ(shop().buyLine->text, "Spend " + std::to_string(c.skin * 250) + " diamonds on this skin?");
    }
    // Nothing is spent or selected by the offer itself.
    EXPECT_EQ(storedInt("score"), c.score);
    EXPECT_EQ(storedInt("playerIndex"), 0);
    EXPECT_EQ(storedInt("playerSkinIndex"), 1);
}

// Skin 3 costs 750, so the first two cases sit on either side of the limit: a balance equal to the
// price is enough, and one diamond less is not. The others cover the dearest skin at exactly 3000
// and an empty balance.
INSTANTIATE_TEST_SUITE_P(Table, SkinShopOffer,
                         ::testing::Values(OfferCase{750, 3, "BuyShow", "BuyAlert"},
                                           OfferCase{749, 3, "ErrorShow", "ErrorAlert"},
                                           OfferCase{3000, 12, "BuyShow", "BuyAlert"},
                                           OfferCase{0, 1, "ErrorShow", "ErrorAlert"}));

TEST_F(SkinShopMenu, TheShortagePromptClosesWithItsButton) {
    visit({.score = 10, .owned = 0b1});
    ASSERT_TRUE(tapSkin(2));
    // ErrorShow gives way to ErrorOpen once its opening has played, and twenty frames are enough
    // for that.
    session_->runFrames(20);
    EXPECT_EQ(prompt(), "ErrorOpen");
    ASSERT_TRUE(tap("OkButton"));
    session_->runFrames(1);
    EXPECT_EQ(prompt(), "Hidden");
    EXPECT_FALSE(object("ErrorAlert")->activeSelf());
}

TEST_F(SkinShopMenu, BuyingSpendsStoresTheBalanceAndTheSkinAndSelectsIt) {
    // Skins 0, 2 and 10 are owned. Bit 10 lies well above the skin being bought, so a purchase
    // that overwrote the mask instead of adding to it would show.
    visit({.score = 1000, .owned = 0b10000000101, .selected = 2});
    game().diamondScore = 7;  // a stale mirror: the purchase reloads it from the store
    ASSERT_TRUE(tapSkin(3));
    session_->runFrames(1);
    ASSERT_TRUE(object("BuyAlert")->activeSelf());
    ASSERT_TRUE(tap("BuyButton"));

    // 1000 less 750 for skin 3. The shop, the store, the game's mirror and the label must all
    // agree straight after the tap, before another frame runs.
    EXPECT_EQ(shop().diamondScore, 250);
    EXPECT_EQ(storedInt("score"), 250);
    EXPECT_EQ(game().diamondScore, 250);
    EXPECT_EQ(shop().diamondScoreText->text, "x 250");
    // Only bit 3 is added.
    EXPECT_EQ(storedInt("playerSkinIndex"), 0b10000001101);
    EXPECT_EQ(game().playerSkinIndex, 0b10000001101);
    EXPECT_EQ(storedInt("playerIndex"), 3);
    EXPECT_EQ(game().playerIndex, 3);
    EXPECT_TRUE(selected(3));
    EXPECT_FALSE(locked(3));
    EXPECT_FALSE(priced(3));
    EXPECT_FALSE(selected(2));
    EXPECT_EQ(prompt(), "Hidden");
    // The state is Hidden at once, while the panel itself goes inactive by the next frame.
    session_->runFrames(1);
    EXPECT_FALSE(object("BuyAlert")->activeSelf());

    // The home screen shows what was bought.
    ASSERT_TRUE(tap("BackButton"));
    session_->runFrames(2);
    ASSERT_EQ(world().sceneName(), "LauncherScene");
    EXPECT_EQ(home().diamondText->text, "x 250");
    // The home screen's body is compared by name with the entry for skin 3 in its list.
    EXPECT_EQ(home().bodyBox->name(), home().body[3]->name());
}

TEST_F(SkinShopMenu, ABoughtSkinIsCelebratedLargeWithConfettiAndAFanfareUntilClosed) {
    // With reduced motion the model stands still at its full size and nothing flies.
    for (const bool still : {false, true}) {
        // Set before the visit, so the shop is opened with the setting already in force.
        reducedMotion = still;
        visit({.score = 1000, .owned = 0b1, .selected = 0});
        auto* audio = engine::Audio::of(world());
        ASSERT_TRUE(tapSkin(3));
        session_->runFrames(1);
        // Drops the sounds recorded so far, leaving only those from the purchase onwards to be
        // counted.
        audio->clearStarted();
        ASSERT_TRUE(tap("BuyButton"));
        quorbel::SkinUnlockCelebration& party = *shop().celebration;
        ASSERT_TRUE(party.showing()) << "still " << still;
        engine::GameObject* model = party.model();
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->name(), shop().bodys[3]->name()) << "the skin bought is the one shown";
        const auto fanfares = [&] {
            int n = 0;
            for (const engine::SoundStart& s : audio->started()) n += s.name == "unlock" ? 1 : 0;
            return n;
        };
        // Positions of the flakes in the air, in the order of the confetti list. Two snapshots can
        // be compared index by index only while every flake is flying, which is why both sizes are
        // asserted first.
        const auto flying = [&] {
            std::vector<glm::vec2> at;
            for (const auto& flake : party.confetti) {
                if (flake->gameObject().activeInHierarchy()) {
                    at.push_back(flake->gameObject().getComponent<engine::RectTransform>()->anchoredPosition);
                }
            }
            return at;
        };
        EXPECT_EQ(fanfares(), 0) << "the fanfare waits for the purchase chime";
        // Half a second: enough for the chime to pass, the fanfare to start and the model to reach
        // full size.
        session_->runFrames(30);
        EXPECT_EQ(fanfares(), 1);
        const glm::quat turned = model->transform().localRotation();
        const std::vector<glm::vec2> before = flying();
        session_->runFrames(5);
        // Popped in to its size (far larger than in its item), turning, confetti in the air.
        EXPECT_NEAR(model->transform().localScale().x, quorbel::SkinUnlockCelebration::modelScale, 1e-3f);
        EXPECT_GT(quorbel::SkinUnlockCelebration::modelScale, 3.0f * 70.0f);
        const std::vector<glm::vec2> after = flying();
        if (still) {
            // Exact equality is right here, since a model that stands still has its rotation left
            // untouched between the two readings.
            EXPECT_EQ(model->transform().localRotation(), turned) << "the model turns under reduced motion";
            EXPECT_TRUE(after.empty()) << "confetti flies under reduced motion";
        } else {
            EXPECT_NE(model->transform().localRotation(), turned);
            ASSERT_EQ(after.size(), party.confetti.size());
            ASSERT_EQ(before.size(), after.size());
            int moved = 0;
            for (std::size_t i = 0; i < after.size(); ++i) moved += before[i] != after[i] ? 1 : 0;
            EXPECT_EQ(moved, static_cast<int>(after.size()));
            // Counted on top of the 35 frames already run, so the confetti's whole time has
            // certainly gone by.
            session_->runFrames(static_cast<int>(quorbel::SkinUnlockCelebration::confettiSeconds * 60.0f));
            EXPECT_TRUE(flying().empty()) << "the confetti has landed";
        }
        EXPECT_TRUE(party.showing()) << "it stays until closed";
        EXPECT_FALSE(shop().skinScrollContainer->activeSelf()) << "the grid is drawn under a screen that covers it";
        ASSERT_TRUE(tap("GreatButton"));
        session_->runFrames(1);
        EXPECT_FALSE(party.showing());
        EXPECT_EQ(party.model(), nullptr);
        // Still one: neither the wait nor closing the screen plays the fanfare again.
        EXPECT_EQ(fanfares(), 1);
        EXPECT_TRUE(selected(3)) << "the skin is on";
        EXPECT_TRUE(shop().skinScrollContainer->activeSelf());
        // Ends this game so that the second pass starts its own, with nothing carried over from
        // the first.
        stopGame();
    }
}

TEST_F(SkinShopMenu, NothingIsCelebratedWithoutAPurchase) {
    visit({.score = 600, .owned = 0b11, .selected = 0});
    ASSERT_TRUE(tapSkin(5));  // 1,250: short
    ASSERT_TRUE(tapSkin(1));  // owned: selected
    ASSERT_TRUE(tapSkin(2));  // 500: offered, and turned down
    session_->runFrames(1);
    ASSERT_TRUE(tap("CancelButton"));
    // Waits longer than a purchase needs to bring on its fanfare, so a celebration that came late
    // would be caught too.
    session_->runFrames(40);
    EXPECT_FALSE(shop().celebration->showing());
    EXPECT_EQ(shop().diamondScore, 600);
}

TEST_F(SkinShopMenu, SkinZeroNotOwnedIsOfferedAndCostsNothing) {
    // No bit is set, so even skin 0 is locked although it is the selected one. Its price is 0
    // times 250, the balance stays at 40, and buying it sets bit 0, which makes the mask 1.
    visit({.score = 40, .owned = 0, .selected = 0});
    EXPECT_TRUE(locked(0));
    ASSERT_TRUE(tapSkin(0));
    EXPECT_EQ(prompt(), "BuyShow");
    session_->runFrames(1);
    ASSERT_TRUE(tap("BuyButton"));
    EXPECT_EQ(storedInt("score"), 40);
    EXPECT_EQ(storedInt("playerSkinIndex"), 1);
    EXPECT_FALSE(locked(0));
    EXPECT_TRUE(selected(0));
}

TEST_F(SkinShopMenu, ThePageButtonsStayWithinThePages) {
    visit({});
    auto* view = shop().skinScrollContainer->getComponent<engine::PagedScrollView>();
    // The button takes the tap even on the first page; it is the page number that is held at 0.
    ASSERT_TRUE(tap("PreviousPage"));
    EXPECT_EQ(view->currentPage(), 0);
    ASSERT_TRUE(tap("NextPage"));
    EXPECT_EQ(view->currentPage(), 1);
    ASSERT_TRUE(tap("NextPage"));
    EXPECT_EQ(view->currentPage(), 1);
    // currentPage names the target as soon as the button is tapped, while the content needs some
    // frames to slide there. One second is ample.
    session_->runFrames(60);
    EXPECT_TRUE(view->settled());
    EXPECT_FLOAT_EQ(view->scrollOffset(), view->effectivePageWidth());
    ASSERT_TRUE(tap("PreviousPage"));
    ASSERT_TRUE(tap("PreviousPage"));
    EXPECT_EQ(view->currentPage(), 0);
}

TEST_F(SkinShopMenu, TheThemeTintsTheShopAndItsItems) {
    openShop([](GameManager& gm) {
        gm.setColors(R"([{"background":"#000000"},{"background":"#102030","textcolor":"#D0E0F0"}])");
        // The second theme is picked so that a shop which took the first entry regardless would
        // show black and fail.
        gm.colorIndex = 1;
    });
    const engine::Color background = quorbel::Constant::getColor("#102030");
    const engine::Color text = quorbel::Constant::getColor("#D0E0F0");
    auto& s = shop();
    EXPECT_EQ(s.camera->backgroundColor, background);
    for (const auto& t : s.allText) EXPECT_EQ(t->color, text) << t->gameObject().name();
    for (const auto& i : s.allImage) EXPECT_EQ(i->color, text) << i->gameObject().name();
    for (const auto& i : s.menuBackground) EXPECT_EQ(i->color, background) << i->gameObject().name();
    for (const auto& t : s.menuText) EXPECT_EQ(t->color, text) << t->gameObject().name();
    // Buttons swap the two colours: the text colour fills them and the background colour writes on
    // them, so their labels stand out.
    for (const auto& i : s.buttonBackground) EXPECT_EQ(i->color, text) << i->gameObject().name();
    for (const auto& t : s.buttonText) EXPECT_EQ(t->color, background) << t->gameObject().name();
    // The first and the last skin, one from each page, so tinting only the open page would not
    // pass.
    for (int n : {0, 12}) {
        EXPECT_EQ(item(n).child(0).getComponent<engine::UIImage>()->color, text);
        EXPECT_EQ(item(n).child(1).getComponent<engine::UIImage>()->color, text);
        EXPECT_EQ(item(n).child(3).child(1).getComponent<engine::UIText>()->color, text);
    }
}

// A full disk refused the theme list: the game keeps it for the session, and the shop must
// read it the way every screen does rather than from the file, which still holds the old list.
TEST_F(SkinShopMenu, AThemeListTheStoreRefusedStillTintsTheShop) {
    openShop([this](GameManager& gm) {
        // The fault has to be in place before setColors, whose write is the one that must be
        // refused.
        ASSERT_TRUE(store().injectWriteFaultForTesting(engine::PreferencesStore::WriteFault::ReadOnly));
        gm.setColors(R"([{"background":"#000000"},{"background":"#102030"}])");
        gm.colorIndex = 1;
    });
    EXPECT_EQ(shop().camera->backgroundColor, quorbel::Constant::getColor("#102030"));
    EXPECT_EQ(content().childCount(), 2u);
    // Lifts the fault again, so that writes after this test's checks are no longer refused.
    ASSERT_TRUE(store().injectWriteFaultForTesting(engine::PreferencesStore::WriteFault::None));
}

TEST_F(SkinShopMenu, AnEmptyThemeListShowsTheBalanceButNoSkins) {
    openShop([](GameManager& gm) {
        gm.setColors("[]");
        gm.setScore(321);
    });
    EXPECT_EQ(shop().diamondScoreText->text, " x 321");
    EXPECT_EQ(content().childCount(), 0u);
    // The scroll view is added along with the grid, so without skins the component is missing
    // altogether and anything that looks it up gets null.
    EXPECT_EQ(shop().skinScrollContainer->getComponent<engine::PagedScrollView>(), nullptr);
    // A freshly made camera has the default colour, so equality means the shop never tinted its
    // own.
    EXPECT_EQ(shop().camera->backgroundColor, engine::Camera().backgroundColor);
}

TEST_F(SkinShopMenu, AnIndexPastTheListKeepsTheScenesColoursButShowsTheSkins) {
    openShop([](GameManager& gm) {
        gm.setColors(R"([{"background":"#102030"}])");
        // The list has one entry, so index 2 is past its end. Unlike an empty list, this costs the
        // shop its tint but not its grid.
        gm.colorIndex = 2;
    });
    EXPECT_EQ(shop().camera->backgroundColor, engine::Camera().backgroundColor);
    EXPECT_EQ(items().size(), 13u);
}

TEST_F(SkinShopMenu, TheBackKeyReturnsHome) {
    visit({});
    // Held for one frame and let go for the next, which makes a single press of the key.
    world().input().setBackHeld(true);
    session_->runFrames(1);
    world().input().setBackHeld(false);
    session_->runFrames(1);
    EXPECT_EQ(world().sceneName(), "LauncherScene");
}

TEST_F(SkinShopMenu, TheBannerStandsWhileTheShopIsOpen) {
    revisitHome();
    ASSERT_TRUE(world().loadSceneNow("PlayerSkinScene"));
    const std::string unit = game()._bannerAdUnits.front();
    EXPECT_EQ(session_->ads().banners().count(unit), 0u);  // the home screen took its own away
    // The banner is not there right after the load; it takes the shop's first frame to put it up.
    session_->runFrames(1);
    EXPECT_EQ(session_->ads().banners().count(unit), 1u);
    // Leaving the scene must take the banner down again, or it would stay over whatever comes
    // next.
    leaveForEmptyScene();
    EXPECT_EQ(session_->ads().banners().count(unit), 0u);
}

}  // namespace
