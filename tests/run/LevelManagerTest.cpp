// The level controller: what creation sets up, the theme by its table, labels, time scale,
// and the menus of the run flow.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/Resources.hpp"
#include "platform/graphics/Camera.hpp"
#include "platform/graphics/Material.hpp"
#include "platform/graphics/MeshRenderer.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/SphereCollider.hpp"
#include "platform/ui/UIImage.hpp"
#include "platform/ui/UIText.hpp"
#include "services/RunnerRule.hpp"
#include "services/SkinTemplates.hpp"
#include "support/LevelFixture.hpp"

namespace {

using engine::Color;

// Checks the level controller from the outside. A test loads a level through the fixture, usually
// passing a callback that changes the GameManager first, so the values creation reads (completed
// levels, theme list, skin number) are in place when the LevelManager is built. It then reads the
// controller's public members straight away, or calls its methods and steps frames to see menus
// come and go. Timed results are counted in frames, sixty to a second, so the frame counts are
// part of what is checked. The parameterised suites run one body over a table of inputs and
// expected results.
class LevelManagerTest : public test_support::LevelFixture {
protected:
    // No rewarded video: a hit goes to the restart offer, which these tests look at.
    LevelManagerTest() { settings.ads.fill = engine::AdFill::Never; }

    // Counts direct children by their own active flag. The callers expect exactly 1, since two
    // faces shown together would be as wrong as none.
    static int activeChildren(const engine::GameObject& group) {
        int n = 0;
        for (std::size_t i = 0; i < group.childCount(); ++i) n += group.child(i).activeSelf() ? 1 : 0;
        return n;
    }
    /// The sprite of the face a menu's emoji group shows.
    static std::string shownFace(const engine::GameObject& group) {
        // The first active child wins, so the result is the one face shown only if a single child
        // is active. Callers check activeChildren before relying on it. The active child must
        // carry a UIImage, because the pointer is used unchecked.
        for (std::size_t i = 0; i < group.childCount(); ++i) {
            if (group.child(i).activeSelf()) return group.child(i).getComponent<engine::UIImage>()->sprite;
        }
        return "";
    }
    // These faces share no name with the two accepted for a win, emoji-happy and emoji-wink, so a
    // menu that picks from the wrong group fails its test.
    static bool isSad(const std::string& face) {
        return face == "emoji-sad" || face == "emoji-dizzy" || face == "emoji-surprised";
    }
};

// Pairs a count of completed levels with the time scale the level must then run at.
struct ScaleCase {
    int levelIncrement;
    float timeScale;
};

class LevelTimeScale : public LevelManagerTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(LevelTimeScale, GrowsAfterTheFiftiethLevel) {
    loadLevel(straightLevel(), [](quorbel::GameManager& gm) { gm.levelIncrement = GetParam().levelIncrement; });
    EXPECT_FLOAT_EQ(game().timeScale, GetParam().timeScale);
    // The scale is already in the GameManager when loading returns. The world clock is checked one
    // frame later, which proves the value is really applied and not just computed.
    frames(1, false);
    EXPECT_FLOAT_EQ(world().time().timeScale(), GetParam().timeScale);
}

// The uncapped rows follow 1 + (levelIncrement - 50) * 0.005, with 1.0 up to level 50. For 51 that
// is 1.005, for 150 it is 1 + 100 * 0.005 = 1.5, and for 369 it is 1 + 319 * 0.005 = 2.595. Row
// 370 reaches 2.6 exactly, and the rows after it must stay there, even at the largest int.
INSTANTIATE_TEST_SUITE_P(Table, LevelTimeScale,
                         ::testing::Values(ScaleCase{0, 1.0f}, ScaleCase{50, 1.0f}, ScaleCase{51, 1.005f},
                                           ScaleCase{100, 1.25f}, ScaleCase{150, 1.5f}, ScaleCase{250, 2.0f},
                                           // Capped where a frame would carry the body past the thinnest part.
                                           ScaleCase{369, 2.595f}, ScaleCase{370, 2.6f}, ScaleCase{535, 2.6f},
                                           ScaleCase{2147483647, 2.6f}));

// The body moves once a frame, so at the capped time scale and the flashed top speed one frame
// may carry it no farther than the thinnest obstacle part, or the finish, plus its own extent:
// otherwise it skips the finish and runs on round the road (it did from level 535 on).
TEST_F(LevelManagerTest, AtTheCappedTimeScaleNoFrameSkipsAnObstaclePartOrTheFinish) {
    // Far beyond the cap: without it the formula would give about 500. The assertion below makes
    // sure the frame length is worked out for the scale the game really reaches.
    loadLevel(straightLevel(), [](quorbel::GameManager& gm) { gm.levelIncrement = 100000; });
    ASSERT_FLOAT_EQ(game().timeScale, quorbel::LevelManager::maxTimeScale);
    // Finds the smallest world-space side of the colliders under root that carry the tag, inactive
    // ones included. It returns the 1e9 start value when no collider matches.
    const auto thinnestBox = [](const engine::GameObject& root, std::string_view tag) {
        float thinnest = 1e9f;
        for (const auto* box : root.getComponentsInChildren<engine::BoxCollider>(true)) {
            if (!box->gameObject().compareTag(tag)) continue;
            // The absolute value matters for mirrored objects: a negative scale would give a
            // negative side, and the minimum would then pick that.
            const glm::vec3 size = box->size() * glm::abs(box->gameObject().transform().lossyScale());
            // All three axes count, so the result holds whichever way the part is turned towards
            // the runner.
            thinnest = std::min({thinnest, size.x, size.y, size.z});
        }
        return thinnest;
    };
    float part = 1e9f;
    for (const engine::GameObject* obstacle : world().resources().loadAll("Prefabs/Obstacles").templates) {
        part = std::min(part, thinnestBox(*obstacle, "Obstacle"));
    }
    const float finish = thinnestBox(*world().find("Finish"), "Finish");
    // The smallest extent over all skins is kept, so the check covers whichever skin the player
    // has chosen.
    float bodyExtent = 1e9f;
    const auto skins = quorbel::SkinTemplates::load(world());
    for (const engine::GameObject* skin : skins) {
        const glm::vec3 scale = glm::abs(skin->transform().lossyScale());
        if (const auto* sphere = skin->getComponent<engine::SphereCollider>()) {
            // A sphere collider grows with the largest axis of its scale, so its world diameter is
            // twice the radius times that axis. Radius 0.5 at scale (1, 2, 1) gives 2.
            bodyExtent = std::min(bodyExtent, 2.0f * sphere->radius() * std::max({scale.x, scale.y, scale.z}));
        }
        if (const auto* box = skin->getComponent<engine::BoxCollider>()) {
            const glm::vec3 size = box->size() * scale;
            bodyExtent = std::min({bodyExtent, size.x, size.y, size.z});
        }
    }
    // A value still at 1e9 means nothing was measured, and the comparisons below would then pass
    // without checking anything.
    ASSERT_LT(part, 1e9f);
    ASSERT_LT(bodyExtent, 1e9f);
    // Distance covered in one frame at 60 frames per second. Every 10 units of speed at scale 2.6
    // make 10 * 2.6 / 60, about 0.43 units per frame.
    const float fastestFrame = quorbel::RunnerRule::flashedTopSpeed * quorbel::LevelManager::maxTimeScale / 60.0f;
    // A body of extent b passes a part of thickness p unseen only if one step is longer than p +
    // b. With p = 0.3 and b = 0.5, a step of 0.8 still goes from touching one face to touching the
    // other. The 1e-4 absorbs float rounding.
    EXPECT_LE(fastestFrame, part + bodyExtent + 1e-4f) << "thinnest part " << part << ", body " << bodyExtent;
    EXPECT_LE(fastestFrame, finish + bodyExtent + 1e-4f) << "finish " << finish << ", body " << bodyExtent;
}

TEST_F(LevelManagerTest, LabelsCountLevelsFromOne) {
    // The labels follow the completed count, not the scene: 0 gives "1" and "2", 40 gives "41" and
    // "42".
    for (int completed : {0, 40}) {
        loadLevel(straightLevel(), [completed](quorbel::GameManager& gm) { gm.levelIncrement = completed; });
        EXPECT_EQ(level().currentLevelNumber->text, std::to_string(completed + 1));
        EXPECT_EQ(level().nextLevelNumber->text, std::to_string(completed + 2));
    }
}

TEST_F(LevelManagerTest, ThemeColoursLandWhereTheTableSays) {
    // Entry 0 differs from entry 1, so reading the wrong entry shows up at once. The key raodcolor
    // is spelled as the theme list spells it and must not be corrected here alone.
    const std::string list = R"([{"background":"#000000"},
        {"background":"#102030","obstacle":"#405060","player":"#708090","playertrails":"#FFFFFF",
         "raodcolor":"#A0B0C0CC","textcolor":"#D0E0F0"}])";
    loadLevel(straightLevel(), [&](quorbel::GameManager& gm) {
        gm.setColors(list);
        gm.colorIndex = 1;
    });
    const Color background = quorbel::Constant::getColor("#102030");
    const Color obstacle = quorbel::Constant::getColor("#405060");
    const Color player = quorbel::Constant::getColor("#708090");
    const Color road = quorbel::Constant::getColor("#A0B0C0CC");
    const Color text = quorbel::Constant::getColor("#D0E0F0");
    auto& m = level();
    EXPECT_EQ(m.road->color(), road);
    EXPECT_EQ(m.player->color(), player);
    EXPECT_EQ(m.Obstacle->color(), obstacle);
    EXPECT_EQ(m.ObstacleTrails->color("_TintColor"), obstacle);
    // The trail takes the player colour, not the white that the list gives under playertrails.
    EXPECT_EQ(m.playerTrail->color(), player);
    EXPECT_EQ(m.camera->backgroundColor, background);
    EXPECT_EQ(m.progressImage->color, player);
    // Only the red, green and blue of the road are reused. Its own alpha, CC or 0.8, is replaced
    // by 0.3.
    EXPECT_EQ(m.backgroundImage->color, Color(road.x, road.y, road.z, 0.3f));
    EXPECT_EQ(m.currentLevelText->color, background);
    EXPECT_EQ(m.nextLevelText->color, background);
    EXPECT_EQ(m.startText->color, background);
    EXPECT_EQ(m.flash->child(0).getComponent<engine::UIImage>()->color, Color(road.x, road.y, road.z, 0.3f));
    EXPECT_EQ(m.flash->child(1).getComponent<engine::UIImage>()->color, player);
    EXPECT_EQ(m.flash->child(2).getComponent<engine::UIImage>()->color, player);
    // Without this an empty list would let the loop below pass with no label checked.
    ASSERT_FALSE(m.allText.empty());
    for (const auto& t : m.allText) EXPECT_EQ(t->color, text) << t->gameObject().name();
    for (const auto& i : m.allImage) EXPECT_EQ(i->color, text) << i->gameObject().name();
    EXPECT_EQ(m.videoProgress->color, player);
    // The continue offer stands out from the road: of the accents only the obstacle colour reads
    // on it (3.7:1); on that fill the text colour reads (6.2:1), the background does not (2:1).
    EXPECT_EQ(m.videoBackground->color, obstacle);
    EXPECT_EQ(m.videoIcon->color, text);
    EXPECT_EQ(m.videoText->color, text);
    EXPECT_EQ(m.diamondButtonImage->color, background);
    EXPECT_EQ(m.diamondButtonText->color, text);
    EXPECT_EQ(m.diamondText->color, text);
    EXPECT_EQ(m.backgroundShine->color, Color(background.x, background.y, background.z, 0.4f));
    // The road itself draws with the themed material.
    auto* roadRenderer = world().find("Road")->getComponent<engine::MeshRenderer>();
    EXPECT_EQ(roadRenderer->material()->color(), road);
}

TEST_F(LevelManagerTest, AnIndexPastTheListOrAnEmptyListLeavesTheScenesColours) {
    // Three ways to end up without a theme: index 3 in a list of one, a list with no entries, and
    // text that does not parse. All must leave a playable level.
    for (const char* list : {R"([{"background":"#102030"}])", "[]", "not json"}) {
        loadLevel(straightLevel(), [&](quorbel::GameManager& gm) {
            gm.setColors(list);
            gm.colorIndex = 3;
        });
        // A null appliedColors stands for no theme, so defaultColor, called below, has to cope
        // with it.
        EXPECT_EQ(level().appliedColors(), nullptr) << list;
        EXPECT_EQ(level().camera->backgroundColor, engine::Camera().backgroundColor) << list;
        // Draining an empty meter with no theme keeps its colours.
        const Color before = level().flash->child(1).getComponent<engine::UIImage>()->color;
        level().defaultColor();
        EXPECT_EQ(level().flash->child(1).getComponent<engine::UIImage>()->color, before);
    }
}

TEST_F(LevelManagerTest, ASkinNumberPastTheTemplatesFallsBackToSkinZero) {
    loadLevel(straightLevel(), [](quorbel::GameManager& gm) { gm.playerIndex = 99; });
    ASSERT_FALSE(level().body.empty());
    EXPECT_EQ(level().bodyBox->name(), level().body.front()->name());
    // The fallback body must also run, not just exist.
    frames(30, true);
    EXPECT_GT(body().distanceTravelled, 0.0f);
}

TEST_F(LevelManagerTest, CreationWiresTheBodyAndTheStartingState) {
    loadLevel(straightLevel(), [](quorbel::GameManager& gm) { gm.playerIndex = 2; });
    auto& m = level();
    EXPECT_EQ(m.bodyBox->name(), m.body[2]->name());
    EXPECT_EQ(body().maxSpeed, 17.0f);
    EXPECT_EQ(body().pathCreator, m.pathCreator);
    EXPECT_EQ(body().expoldObjects, m.expoldObjects);
    EXPECT_NE(m.bodyBox->getComponent<engine::Rigidbody>(), nullptr);
    EXPECT_TRUE(m.isRewordShow);
    EXPECT_TRUE(m.levelProgressMenu->activeSelf());
    // These start hidden. Only the progress menu, checked above, is up before the run.
    for (auto* menu : {m.restartMenu.get(), m.finishMenu.get(), m.cotinueMenu.get(), m.particalsObject.get(),
                       m.pauseMenu.get(), m.pauseButton.get(), m.flash.get(), m.diamondMenu.get()}) {
        EXPECT_FALSE(menu->activeSelf()) << menu->name();
    }
    EXPECT_EQ(m.diamondScoreText->text, "x 50");
    EXPECT_EQ(game().diamondScore, 50);
}

struct PercentCase {
    float progress;
    const char* line;
    // Without a printer gtest dumps the raw bytes, padding included, into each test's name.
    friend void PrintTo(const PercentCase& c, std::ostream* os) { *os << c.line; }
};

class RestartOffer : public LevelManagerTest, public ::testing::WithParamInterface<PercentCase> {};

// The offer is still hidden after 59 frames and up on the 60th, so the wait is one second although
// gameOver is given 1.5. The run itself stops at once, before any frame passes.
TEST_P(RestartOffer, ComesOneSecondAfterTheHitWithTheWholePercent) {
    loadLevel(straightLevel());
    frames(1, false);
    level().setLevelProgress(GetParam().progress);
    level().gameOver(1.5f);
    EXPECT_FALSE(level().isGameStart);
    frames(59, false);
    EXPECT_FALSE(level().restartMenu->activeSelf());
    frames(1, false);
    EXPECT_TRUE(level().restartMenu->activeSelf());
    EXPECT_EQ(level().levelProgressPer->text, GetParam().line);
    // Child 3 is the emoji group, found by position, so reordering the menu's children breaks this
    // test.
    EXPECT_EQ(activeChildren(level().restartMenu->child(3)), 1);
    EXPECT_TRUE(isSad(shownFace(level().restartMenu->child(3)))) << "a loss shows " << shownFace(level().restartMenu->child(3));
    EXPECT_FALSE(level().pauseButton->activeSelf());
    EXPECT_FALSE(level().flash->activeSelf());
}

// The percent is cut off, not rounded: 0.379 gives 37, and 0.9999 gives 99, so 100% appears only
// for a full run.
INSTANTIATE_TEST_SUITE_P(Table, RestartOffer,
                         ::testing::Values(PercentCase{0.0f, "0% Complete"}, PercentCase{0.379f, "37% Complete"},
                                           PercentCase{0.9999f, "99% Complete"}, PercentCase{1.0f, "100% Complete"}));

TEST_F(LevelManagerTest, NoThanksShowsTheRestartOfferAtOnceAndResetsTheCountdown) {
    loadLevel(straightLevel());
    frames(1, false);
    auto& m = level();
    // The offer is put up by hand with its countdown partly run, so that the reset to 0 below can
    // be told from a fill that was never touched.
    m.cotinueMenu->setActive(true);
    m.cotinueMenu->child(0).getComponent<engine::UIImage>()->setFillAmount(0.6f);
    m.setLevelProgress(0.5f);
    m.noThanks();
    EXPECT_FALSE(m.cotinueMenu->activeSelf());
    EXPECT_FALSE(m.isGameStart);
    // No frame has passed since noThanks, so declining skips the one-second wait that follows a
    // hit.
    EXPECT_TRUE(m.restartMenu->activeSelf());
    EXPECT_EQ(m.levelProgressPer->text, "50% Complete");
    EXPECT_FALSE(m.cotinueMenu->child(2).activeSelf());
    EXPECT_EQ(m.cotinueMenu->child(0).getComponent<engine::UIImage>()->fillAmount(), 0.0f);
}

TEST_F(LevelManagerTest, FinishGameShowsLevelCompleteWithOneEmoji) {
    loadLevel(straightLevel());
    frames(1, false);
    // The diamond menu is left open on purpose: finishGame has to close it before the finish menu
    // shows.
    level().showDiamondMenu();
    frames(30, false);
    level().finishGame();
    auto& m = level();
    EXPECT_FALSE(m.diamondMenu->activeSelf());
    EXPECT_TRUE(m.finishMenu->activeSelf());
    EXPECT_TRUE(m.particalsObject->activeSelf());
    EXPECT_EQ(m.finishGameText->text, "LEVEL COMPLETE");
    EXPECT_EQ(activeChildren(m.finishMenu->child(3)), 1);
    const std::string face = shownFace(m.finishMenu->child(3));
    EXPECT_TRUE(face == "emoji-happy" || face == "emoji-wink") << "a win shows " << face;
    // The bar is filled by finishGame itself, as the body has not run the course here.
    EXPECT_EQ(m.levelProgressImage->fillAmount(), 1.0f);
}

TEST_F(LevelManagerTest, WaitsEndWithTheirScene) {
    loadLevel(straightLevel());
    frames(1, false);
    level().gameOver(1.5f);
    // The scene is reloaded while the one-second wait from gameOver is still pending. Ninety
    // frames are more than the sixty it needs, so a wait that outlived its scene would open the
    // restart menu in the new level.
    ASSERT_TRUE(world().loadSceneNow("TestLevel"));
    frames(90, false);
    EXPECT_FALSE(level().restartMenu->activeSelf());
}

}  // namespace
