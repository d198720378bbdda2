// Leaving a screen where frames are drawn: the choice takes effect on the frame it is made, as
// in a headless run (the scene changes after that frame), and the next screen opens out of
// black over the switch. Nothing of the leaving screen acts after the choice: a second tap, a
// reward panel's credit, a level's time scale; a pointer held through the switch is no press
// in the next scene.

#include <gtest/gtest.h>

#include "platform/ui/UIImage.hpp"
#include "run/DiamondAnimation.hpp"
#include "run/LevelChanger.hpp"
#include "support/LevelFixture.hpp"

namespace {

class SceneFade : public test_support::LevelFixture {
protected:
    /// The game as a window runs it: something draws every frame.
    void drawFrames() {
        world().setDrawHook([] {});
    }
    /// The active object named `name` anywhere in the scene.
    engine::GameObject& named(const std::string& name) {
        engine::GameObject* found = nullptr;
        for (const auto& root : world().roots()) {
            root->forEachInTree([&](engine::GameObject& o) {
                if (found == nullptr && o.name() == name && o.activeInHierarchy()) found = &o;
            });
        }
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    /// How dark the opening fade of the screen now shown is; -1 when it has none.
    float openingAlpha() {
        engine::GameObject* fade = world().find("ScreenFade");
        return fade != nullptr && fade->activeSelf() ? fade->getComponent<engine::UIImage>()->color.w : -1.0f;
    }
    /// The finished test level with its level-complete menu up.
    void reachTheLevelCompleteMenu() {
        settings.ads.fill = engine::AdFill::Never;
        loadLevel(straightLevel(40.0f));
        frames(1, false);
        world().input().setPointerHeld(true);
        ASSERT_TRUE(until([&] { return level().finishMenu->activeSelf(); }, 900));
        world().input().setPointerHeld(false);
        frames(1, false);
    }
    void startAtHome() {
        quorbel::SessionSettings s;
        s.network = false;
        startGame(s);
        session_->runFrames(30);
        drawFrames();
    }
};

TEST_F(SceneFade, TheLevelComesOnTheFrameAfterPlayAndOpensOutOfBlack) {
    startAtHome();
    engine::GameObject& play = named("StartButton");
    ASSERT_EQ(tapAt(play), &play);
    session_->runFrames(1);
    EXPECT_EQ(world().sceneName(), quorbel::GameScenes::level(game().levelNumber));
    session_->runFrames(1);
    const float first = openingAlpha();
    EXPECT_GT(first, 0.8f) << "the new screen is dark at first";
    session_->runFrames(6);
    EXPECT_LT(openingAlpha(), first);
    EXPECT_GT(openingAlpha(), 0.0f);
    session_->runFrames(30);
    EXPECT_EQ(openingAlpha(), -1.0f) << "and then gone";
}

TEST_F(SceneFade, ADoubleTapOnNextInOneFrameMovesOnOneLevel) {
    reachTheLevelCompleteMenu();
    drawFrames();
    const int before = game().getLevelNumber();
    const int shownBefore = game().getLevelIncrement();
    engine::GameObject& next = *level().finishMenu->findChild("Next");
    ASSERT_EQ(tapAt(next), &next);
    EXPECT_EQ(tapAt(next), nullptr) << "the second tap of a double tap";
    session_->runFrames(1);
    EXPECT_EQ(game().getLevelNumber(), before + 1);
    EXPECT_EQ(game().getLevelIncrement(), shownBefore + 1);
    EXPECT_EQ(world().sceneName(), quorbel::GameScenes::level(before + 1));
}

TEST_F(SceneFade, APointerHeldThroughRestartIsNoPressInTheNewRun) {
    loadLevel(straightLevel(200.0f));
    drawFrames();
    session_->runFrames(5);
    ASSERT_EQ(tapAt(*level().pauseButton), level().pauseButton.get());
    // As the window sends a tap on RESTART whose finger stays down.
    world().input().pressPointer();
    session_->runFrames(1);
    engine::GameObject& restart = *level().pauseMenu->findChild("Restart");
    ASSERT_EQ(tapAt(restart), &restart);
    session_->runFrames(1);
    ASSERT_EQ(world().sceneName(), "TestLevel");
    session_->runFrames(30);
    EXPECT_FALSE(world().input().pointerHeld());
    EXPECT_FALSE(body().isPlaying) << "the body waits for a press made in this run";
    EXPECT_EQ(body().Speed, 0.0f);
    world().input().releasePointer();
    session_->runFrames(2);
    world().input().pressPointer();
    session_->runFrames(5);
    EXPECT_TRUE(body().isPlaying);
    EXPECT_GT(body().Speed, 0.0f);
}

TEST_F(SceneFade, HomeFromThePauseMenuOverTheRewardPanelPaysNothingAfterIt) {
    settings.ads.fill = engine::AdFill::Never;
    loadLevel(straightLevel(40.0f));
    drawFrames();
    frames(1, false);
    world().input().setPointerHeld(true);
    ASSERT_TRUE(until([&] { return level().diamondMenu->activeSelf(); }, 900));
    world().input().setPointerHeld(false);
    level().showPauseMenu();  // the back key
    const int stored = game().getScoreFromPref();
    engine::GameObject& home = *level().pauseMenu->findChild("Home");
    ASSERT_EQ(tapAt(home), &home);
    session_->runFrames(1);
    EXPECT_EQ(world().sceneName(), "LauncherScene");
    session_->runFrames(60);
    EXPECT_EQ(game().getScoreFromPref(), stored) << "the panel was left before its credit";
    EXPECT_EQ(game().diamondScore, stored);
}

struct LateLevelCase {
    const char* button;
    const char* scene;
};

class LateLevelExit : public SceneFade, public ::testing::WithParamInterface<LateLevelCase> {};

// Past level 50 a level runs faster; the screens after it do not.
TEST_P(LateLevelExit, TheNextScreenRunsAtNormalSpeed) {
    loadLevel(straightLevel(200.0f), [](quorbel::GameManager& gm) { gm.levelIncrement = 150; });
    drawFrames();
    frames(10, true);
    ASSERT_FLOAT_EQ(world().time().timeScale(), 1.5f);
    ASSERT_EQ(tapAt(*level().pauseButton), level().pauseButton.get());
    session_->runFrames(2);
    engine::GameObject& button = *level().pauseMenu->findChild(GetParam().button);
    ASSERT_EQ(tapAt(button), &button);
    session_->runFrames(1);
    ASSERT_EQ(world().sceneName(), GetParam().scene);
    if (GetParam().scene != std::string("LauncherScene")) {
        // The level played again is the same late level: its first frame sets its own pace.
        session_->runFrames(1);
        EXPECT_FLOAT_EQ(world().time().timeScale(), 1.5f);
        return;
    }
    for (int i = 0; i < 10; ++i) {
        EXPECT_FLOAT_EQ(world().time().timeScale(), 1.0f);
        session_->runFrames(1);
    }
    // And on into the shop.
    engine::GameObject& shop = named("ShopButton");
    ASSERT_EQ(tapAt(shop), &shop);
    session_->runFrames(2);
    ASSERT_EQ(world().sceneName(), "PlayerSkinScene");
    EXPECT_FLOAT_EQ(world().time().timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(world().time().deltaTime(), world().time().unscaledDeltaTime());
}

INSTANTIATE_TEST_SUITE_P(Table, LateLevelExit,
                         ::testing::Values(LateLevelCase{"Home", "LauncherScene"}, LateLevelCase{"Restart", "TestLevel"}));

TEST_F(SceneFade, ASwitchThatCannotHappenLeavesTheScreenAnswering) {
    startAtHome();
    auto* changer = world().findObjectOfType<quorbel::LevelChanger>();
    ASSERT_NE(changer, nullptr);
    changer->fadeToLevel("NoSuchScene");
    engine::GameObject& shop = named("ShopButton");
    EXPECT_EQ(tapAt(shop), nullptr) << "the choice of this frame stands";
    session_->runFrames(1);
    EXPECT_EQ(world().sceneName(), "LauncherScene");
    EXPECT_EQ(tapAt(shop), &shop);
    session_->runFrames(1);
    EXPECT_EQ(world().sceneName(), "PlayerSkinScene");
}

}  // namespace
