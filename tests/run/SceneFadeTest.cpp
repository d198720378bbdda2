// Leaving a screen where frames are drawn: the screen darkens for a fifth of a second of real
// time before the scene changes, taps and holds during it act nowhere (one tap acts once), a
// pointer still held when the next scene comes is a press there, and a switch that cannot
// happen leaves the screen as it was. (Without a draw hook the scene changes after the frame,
// as the menu and progression tests show.)

#include <gtest/gtest.h>

#include "platform/ui/UIImage.hpp"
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
    /// Frames until the scene is no longer `from` (at most `limit`); how many ran.
    int framesUntilTheSceneLeaves(const std::string& from, int limit = 60) {
        int count = 0;
        while (count < limit && world().sceneName() == from) {
            session_->runFrames(1);
            ++count;
        }
        return count;
    }
    float coverAlpha() {
        engine::GameObject* cover = world().find("ScreenFadeOut");
        return cover != nullptr ? cover->getComponent<engine::UIImage>()->color.w : -1.0f;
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
};

TEST_F(SceneFade, TheHomeScreenDarkensBeforeTheLevelAndATapDuringItReachesNothing) {
    quorbel::SessionSettings s;
    s.network = false;
    startGame(s);
    session_->runFrames(30);
    drawFrames();
    engine::GameObject& play = named("StartButton");
    engine::GameObject& shop = named("ShopButton");
    ASSERT_EQ(tapAt(play), &play);
    EXPECT_EQ(coverAlpha(), 0.0f);
    session_->runFrames(6);
    EXPECT_NEAR(coverAlpha(), 0.5f, 0.05f) << "half dark half-way";
    EXPECT_EQ(world().sceneName(), "LauncherScene");
    EXPECT_EQ(tapAt(shop), nullptr) << "the leaving screen's buttons take no tap";
    const int frames = 6 + framesUntilTheSceneLeaves("LauncherScene");
    EXPECT_GE(frames, 12);
    EXPECT_LE(frames, 14);
    EXPECT_EQ(world().sceneName(), quorbel::GameScenes::level(game().levelNumber));
    EXPECT_FALSE(world().input().heldOff());
}

TEST_F(SceneFade, ADoubleTapOnNextMovesOnOneLevel) {
    reachTheLevelCompleteMenu();
    drawFrames();
    const int before = game().getLevelNumber();
    const int shownBefore = game().getLevelIncrement();
    engine::GameObject& next = *level().finishMenu->findChild("Next");
    ASSERT_EQ(tapAt(next), &next);
    EXPECT_EQ(tapAt(next), nullptr) << "the second tap of a double tap";
    ASSERT_LT(framesUntilTheSceneLeaves("TestLevel"), 60);
    EXPECT_EQ(game().getLevelNumber(), before + 1);
    EXPECT_EQ(game().getLevelIncrement(), shownBefore + 1);
    EXPECT_EQ(world().sceneName(), quorbel::GameScenes::level(before + 1));
}

TEST_F(SceneFade, APointerHeldDownDuringTheFadeRunsTheBodyInTheNextLevel) {
    reachTheLevelCompleteMenu();
    drawFrames();
    engine::GameObject& next = *level().finishMenu->findChild("Next");
    ASSERT_EQ(tapAt(next), &next);
    session_->runFrames(3);
    world().input().pressPointer();  // as the window sends it: held from here on
    session_->runFrames(2);
    EXPECT_FALSE(world().input().pointerHeld()) << "the leaving level does not see it";
    ASSERT_LT(framesUntilTheSceneLeaves("TestLevel"), 60);
    session_->runFrames(5);
    EXPECT_TRUE(body().isPlaying);
    EXPECT_GT(body().Speed, 0.0f);
}

TEST_F(SceneFade, ASwitchThatCannotHappenLeavesTheScreenUncoveredAndAnswering) {
    quorbel::SessionSettings s;
    s.network = false;
    startGame(s);
    session_->runFrames(30);
    drawFrames();
    auto* changer = world().findObjectOfType<quorbel::LevelChanger>();
    ASSERT_NE(changer, nullptr);
    changer->fadeToLevel("NoSuchScene");
    EXPECT_TRUE(changer->leaving());
    EXPECT_EQ(framesUntilTheSceneLeaves("LauncherScene", 30), 30);
    EXPECT_EQ(world().find("ScreenFadeOut"), nullptr);
    EXPECT_FALSE(changer->leaving());
    EXPECT_FALSE(world().input().heldOff());
    engine::GameObject& shop = named("ShopButton");
    EXPECT_EQ(tapAt(shop), &shop);
    session_->runFrames(13);
    EXPECT_EQ(world().sceneName(), "PlayerSkinScene");
}

}  // namespace
