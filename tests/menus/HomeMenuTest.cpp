// The home screen's first frame: level labels, balance, theme by its table, the skin preview,
// the update prompt and the banner, through the real frame loop and the real store.

#include <gtest/gtest.h>

#include <ostream>

#include "MenuFixture.hpp"
#include "platform/graphics/Camera.hpp"
#include "platform/graphics/Material.hpp"
#include "platform/graphics/MaterialLibrary.hpp"
#include "platform/graphics/MeshRenderer.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "quorbel/BuildSettings.hpp"
#include "run/LevelChanger.hpp"

namespace {

using engine::Color;
using quorbel::Constant;
using quorbel::GameManager;

// Adds nothing to MenuFixture; it gives these tests their own suite name and serves as the base of
// the table-driven suites below.
class HomeMenu : public menu_test::MenuFixture {};

// Starting values and the exact texts they should produce. The level shown is levelIncrement plus
// one and the next is plus two, so 41 gives "42" and "43"; at the top of int both stop at
// 2147483647.
struct LabelCase {
    int levelIncrement;
    int diamonds;
    const char* current;
    const char* next;
    const char* balance;
};

// Lets a failing row print its inputs instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const LabelCase& c) {
    return out << "levelIncrement " << c.levelIncrement << ", diamonds " << c.diamonds;
}

class HomeMenuLabels : public HomeMenu, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(HomeMenuLabels, FollowLevelIncrementAndTheBalance) {
    const LabelCase c = GetParam();
    // The values are set before the home screen's first frame, which fills the labels. No row
    // expects 3 or 4, so a label that followed levelNumber would fail.
    openHome([&](GameManager& gm) {
        gm.levelIncrement = c.levelIncrement;
        gm.levelNumber = 3;  // the labels must not follow this one
        gm.diamondScore = c.diamonds;
    });
    EXPECT_EQ(home().currentLevelNumber->text, c.current);
    EXPECT_EQ(home().nextLevelNumber->text, c.next);
    EXPECT_EQ(home().diamondText->text, c.balance);
}

INSTANTIATE_TEST_SUITE_P(Table, HomeMenuLabels,
                         ::testing::Values(LabelCase{0, 0, "1", "2", "x 0"}, LabelCase{41, 1250, "42", "43", "x 1250"},
                                           LabelCase{7, 50, "8", "9", "x 50"},
                                           // A count at the end of int shows the end of int, not a wrapped one.
                                           LabelCase{2147483647, 2147483647, "2147483647", "2147483647", "x 2147483647"}));

// Each colour in the chosen entry is different, so two swapped targets would show up. The first
// entry exists only to prove that colorIndex 1 picks the second, and the road's key is spelled
// "raodcolor" in this format.
TEST_F(HomeMenu, ThemeColoursLandWhereTheTableSays) {
    const std::string list = R"([{"background":"#000000"},
        {"background":"#102030","obstacle":"#405060","player":"#708090","playertrails":"#FFFFFF",
         "raodcolor":"#A0B0C0CC","textcolor":"#D0E0F0"}])";
    openHome([&](GameManager& gm) {
        gm.setColors(list);
        gm.colorIndex = 1;
    });
    const Color background = Constant::getColor("#102030");
    const Color obstacle = Constant::getColor("#405060");
    const Color player = Constant::getColor("#708090");
    const Color road = Constant::getColor("#A0B0C0CC");
    const Color text = Constant::getColor("#D0E0F0");
    auto& h = home();
    ASSERT_NE(h.appliedColors(), nullptr);
    EXPECT_EQ(h.road->color(), road);
    EXPECT_EQ(h.player->color(), player);
    EXPECT_EQ(h.Obstacle->color(), obstacle);
    // This material is checked through its named tint property, not its main colour.
    EXPECT_EQ(h.ObstacleTrails->color("_TintColor"), obstacle);
    // The trail takes the player colour, never the theme's trail colour (#FFFFFF).
    EXPECT_EQ(h.playerTrail->color(), player);
    EXPECT_EQ(h.camera->backgroundColor, background);
    EXPECT_EQ(h.progressImage->color, player);
    // The road's red, green and blue are kept but its alpha is replaced: CC is 204 of 255, or 0.8,
    // and the image must have 0.3.
    EXPECT_EQ(h.backgroundImage->color, Color(road.x, road.y, road.z, 0.3f));
    EXPECT_EQ(h.currentLevelText->color, background);
    EXPECT_EQ(h.nextLevelText->color, background);
    EXPECT_EQ(h.startText->color, background);
    // Buttons and menus use opposite pairs: button text takes the background colour on a
    // text-coloured button, while menu text takes the text colour on the background colour.
    const std::pair<const std::vector<engine::Ref<engine::UIText>>*, Color> texts[] = {
        {&h.allText, text}, {&h.buttonText, background}, {&h.menuText, text}};
    for (const auto& [list, colour] : texts) {
        // An empty list would let the loop below pass without checking anything. Here `list` is
        // the pointer from the table and hides the JSON string of the same name.
        ASSERT_FALSE(list->empty());
        for (const auto& t : *list) EXPECT_EQ(t->color, colour) << t->gameObject().name();
    }
    const std::pair<const std::vector<engine::Ref<engine::UIImage>>*, Color> images[] = {
        {&h.allImage, text}, {&h.buttonBackground, text}, {&h.menuBackground, background}};
    for (const auto& [list, colour] : images) {
        ASSERT_FALSE(list->empty());
        for (const auto& i : *list) EXPECT_EQ(i->color, colour) << i->gameObject().name();
    }
    // The road in the stage draws with the themed material.
    EXPECT_EQ(object("HomeRoad")->getComponent<engine::MeshRenderer>()->material()->color(), road);
}

TEST_F(HomeMenu, AnIndexPastTheListOrAnEmptyListKeepsTheScenesColoursAndTheRest) {
    // Index 1 is just past a list of one entry and also past an empty list. Each round starts a
    // new game, so nothing carries over from the one before.
    for (const char* list : {R"([{"background":"#102030"}])", "[]"}) {
        openHome([&](GameManager& gm) {
            gm.setColors(list);
            gm.colorIndex = 1;
            gm.levelIncrement = 4;
            gm.versionCode = 0;
        });
        EXPECT_EQ(home().appliedColors(), nullptr) << list;
        // A newly made camera supplies the expected colour, so the check follows the engine's
        // default if that changes.
        EXPECT_EQ(home().camera->backgroundColor, engine::Camera().backgroundColor) << list;
        EXPECT_EQ(home().road->color(), engine::MaterialLibrary::defaultColor) << list;
        // Everything else is still set up.
        EXPECT_EQ(home().currentLevelNumber->text, "5") << list;
        EXPECT_TRUE(home().bodyBox) << list;
        EXPECT_FALSE(home().exitMenu->activeSelf()) << list;
        EXPECT_FALSE(home().updateAlert->activeSelf()) << list;
    }
}

// Covers both the choice of template and the fall: index 2 must match the third of 13 templates,
// and the object needs a rigidbody to drop.
TEST_F(HomeMenu, ThePreviewIsTheSelectedSkinDroppedOntoTheStand) {
    openHome([](GameManager& gm) { gm.playerIndex = 2; });
    auto& h = home();
    ASSERT_EQ(h.body.size(), 13u);
    ASSERT_TRUE(h.bodyBox);
    EXPECT_EQ(h.bodyBox->name(), h.body[2]->name());
    ASSERT_NE(h.bodyBox->getComponent<engine::Rigidbody>(), nullptr);
    // openHome has already run one frame, so this is the height after that frame, with 0.05
    // allowed around 1.0.
    const float startY = h.bodyBox->transform().position().y;
    EXPECT_NEAR(startY, 1.0f, 0.05f);
    session_->runFrames(120);
    // Physics moved it down onto the stand (top at 0) and it stays there.
    const glm::vec3 rest = h.bodyBox->transform().position();
    EXPECT_LT(rest.y, startY - 0.2f);
    EXPECT_GT(rest.y, 0.0f);
    // Another 30 frames may move it by at most 0.02, which tells resting on the stand from still
    // falling slowly.
    session_->runFrames(30);
    EXPECT_NEAR(h.bodyBox->transform().position().y, rest.y, 0.02f);
}

TEST_F(HomeMenu, ASkinNumberPastTheTemplatesPreviewsSkinZero) {
    // With 13 templates the valid numbers are 0 to 12, so these are the first one past the end,
    // one far past it and a negative one.
    for (int index : {13, 99, -1}) {
        openHome([index](GameManager& gm) { gm.playerIndex = index; });
        ASSERT_TRUE(home().bodyBox) << index;
        EXPECT_EQ(home().bodyBox->name(), home().body.front()->name()) << index;
    }
}

// The version on the device, the version announced by the services, and whether the prompt should
// appear.
struct UpdateCase {
    int installed;
    int announced;
    bool shown;
};

std::ostream& operator<<(std::ostream& out, const UpdateCase& c) {
    return out << "installed " << c.installed << ", announced " << c.announced;
}

class HomeMenuUpdate : public HomeMenu, public ::testing::WithParamInterface<UpdateCase> {};

TEST_P(HomeMenuUpdate, ShowsOnlyWhenANewerVersionIsAnnounced) {
    const UpdateCase c = GetParam();
    openHome([&](GameManager& gm) {
        // The device is replaced before the first frame because the screen compares the versions
        // there.
        installDevice({.versionCode = c.installed});
        gm.versionCode = c.announced;
    });
    EXPECT_EQ(quorbel::HomeManager::GetVersionCode(), c.installed);
    EXPECT_EQ(home().updateAlert->activeSelf(), c.shown);
    // Decided once: a later announcement does not change the screen.
    game().versionCode = c.installed + 1;
    // The announcement is now one above the installed version, so in the rows that expect no
    // prompt, a screen that compared again on a later frame would show it.
    session_->runFrames(3);
    EXPECT_EQ(home().updateAlert->activeSelf(), c.shown);
}

// Only a strictly greater announcement counts: 13 against 13 stays hidden and 1 against 0 shows.
// An announced 0 never beats an installed version in these rows.
INSTANTIATE_TEST_SUITE_P(Table, HomeMenuUpdate,
                         ::testing::Values(UpdateCase{12, 13, true}, UpdateCase{13, 13, false},
                                           UpdateCase{14, 13, false}, UpdateCase{12, 0, false},
                                           UpdateCase{0, 0, false}, UpdateCase{0, 1, true}));

TEST_F(HomeMenu, TheUpdatePromptsButtonsLeadToTheStoreOrAway) {
    openHome([&](GameManager& gm) {
        installDevice({.versionCode = 1});
        gm.versionCode = 2;
    });
    ASSERT_TRUE(home().updateAlert->activeSelf());
    ASSERT_TRUE(tap("UpdateButton"));
    ASSERT_TRUE(device().lastOpen().has_value());
    // The replaced device has no opener, but it still records the link that was asked for.
    EXPECT_EQ(device().lastOpen()->requested, quorbel::build::storeLink);
    ASSERT_TRUE(tap("LaterButton"));
    EXPECT_FALSE(home().updateAlert->activeSelf());
}

TEST_F(HomeMenu, TheBannerIsRequestedOnTheFirstFrameAndRemovedWhenTheScreenGoes) {
    // A second visit is needed because the banner is asked for on the first frame, and on the
    // first visit the ad service is not up yet.
    revisitHome();
    const std::string unit = game()._bannerAdUnits.front();
    EXPECT_EQ(session_->ads().banners().count(unit), 1u);
    // An empty scene asks for no banner of its own, so what remains afterwards can only come from
    // the home screen.
    leaveForEmptyScene();
    // Gone with the home screen, before the level's own first frame asks for one again.
    EXPECT_EQ(session_->ads().banners().count(unit), 0u);
}

TEST_F(HomeMenu, NoBannerWhenBannersAreSwitchedOffOrTheAdServiceIsNotReady) {
    // The ad service is ready by this visit, so the switch is the only thing holding the banner
    // back.
    revisitHome([](GameManager& gm) { gm.isBannerShow = false; });
    EXPECT_TRUE(session_->ads().banners().empty());

    // revisitHome waits for the service to come up, so the flag is cleared again just before the
    // frame that reads it.
    revisitHome([](GameManager& gm) { gm.isSDKInitialize = false; });
    EXPECT_TRUE(session_->ads().banners().empty());
}

}  // namespace
