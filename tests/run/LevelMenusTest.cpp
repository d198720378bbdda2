// The level's menus stack as a player sees them: the pause menu opens over every other one,
// a tap reaches only the menu on top, and resuming brings back only what the run had.

#include <gtest/gtest.h>

#include <utility>

#include "support/LevelFixture.hpp"

namespace {

class LevelMenus : public test_support::LevelFixture {
protected:
    engine::GameObject& child(const engine::Ref<engine::GameObject>& menu, const std::string& name) {
        engine::GameObject* found = menu->findChild(name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    /// A running body hits something, with a video ready (or, the network filling none, not).
    void hitWhileRunning(bool videoReady = true) {
        loadLevel(straightLevel(200.0f));
        frames(30, true);
        if (videoReady) {
            ASSERT_TRUE(until([&] { return ads().isRewardedVideoAvailable(game().AndroidVideoID); }, 120));
        }
        world().input().setPointerHeld(false);
        body().explode();
        level().gameOver(1.5f);
    }
    /// A hit with a video ready: the continue offer comes up.
    void reachTheContinueOffer() {
        hitWhileRunning();
        ASSERT_TRUE(until([&] { return level().cotinueMenu->activeSelf(); }, 61));
    }
    /// The pause button and the meter: shown or not.
    std::pair<bool, bool> runControls() { return {level().pauseButton->activeSelf(), level().flash->activeSelf()}; }
    void pauseAndResume(int pausedFrames) {
        ASSERT_EQ(tapAt(*level().pauseButton), level().pauseButton.get());
        frames(pausedFrames, false);
        ASSERT_EQ(tapAt(child(level().pauseMenu, "Resume")), &child(level().pauseMenu, "Resume"));
    }
};

TEST_F(LevelMenus, HomeOnThePauseMenuOverTheContinueOfferGoesHome) {
    reachTheContinueOffer();
    ASSERT_EQ(tapAt(*level().pauseButton), level().pauseButton.get());
    ASSERT_TRUE(level().pauseMenu->activeSelf());
    // The pause menu's HOME sits where the offer's "No thanks" does; only HOME may take it.
    engine::GameObject& home = child(level().pauseMenu, "Home");
    EXPECT_EQ(tapAt(home), &home);
    EXPECT_FALSE(level().restartMenu->activeSelf()) << "the tap also declined the offer below";
    frames(2, false);
    EXPECT_EQ(world().sceneName(), "LauncherScene");
}

TEST_F(LevelMenus, ThePauseMenuKeepsTapsFromTheMenusBelowAndHoldsTheOffer) {
    reachTheContinueOffer();
    level().showPauseMenu();
    // The right end of the offer's CONTINUE lies under the pause menu's shade, beside its buttons.
    EXPECT_EQ(tapAt(child(level().cotinueMenu, "Offer"), {0.95f, 0.5f}), nullptr);
    EXPECT_EQ(ads().overlay(), engine::TestAdNetwork::Overlay::None);
    // However long the player stays in the pause menu, the offer is still there after it.
    frames(60 * 8, false);
    EXPECT_TRUE(level().cotinueMenu->activeSelf());
    EXPECT_EQ(tapAt(child(level().pauseMenu, "Resume")), &child(level().pauseMenu, "Resume"));
    EXPECT_TRUE(level().cotinueMenu->activeSelf());
    EXPECT_FALSE(level().restartMenu->activeSelf());
}

TEST_F(LevelMenus, ResumeOnTheLevelCompleteMenuBringsBackNoPauseButtonOrMeter) {
    settings.ads.fill = engine::AdFill::Never;
    quorbel::LevelData short_ = straightLevel(40.0f);
    loadLevel(short_);
    frames(1, false);
    world().input().setPointerHeld(true);
    ASSERT_TRUE(until([&] { return level().finishMenu->activeSelf(); }, 900));
    world().input().setPointerHeld(false);
    level().showPauseMenu();  // the back key
    EXPECT_EQ(tapAt(child(level().pauseMenu, "Resume")), &child(level().pauseMenu, "Resume"));
    EXPECT_FALSE(level().pauseMenu->activeSelf());
    EXPECT_FALSE(level().pauseButton->activeSelf());
    EXPECT_FALSE(level().flash->activeSelf());
    EXPECT_TRUE(level().finishMenu->activeSelf());
}

TEST_F(LevelMenus, APauseInTheSecondAfterAHitGivesBackThePauseButtonAndMeter) {
    hitWhileRunning();
    frames(10, false);
    const auto before = runControls();
    ASSERT_EQ(before, std::make_pair(true, true)) << "a hit leaves both as they are";
    pauseAndResume(5);
    EXPECT_EQ(runControls(), before);
    ASSERT_TRUE(until([&] { return level().cotinueMenu->activeSelf(); }, 61));
    EXPECT_EQ(runControls(), before) << "the continue offer leaves both as they are";
}

TEST_F(LevelMenus, APauseOverTheContinueOfferGivesThemBackAndTheContinuedRunKeepsThem) {
    reachTheContinueOffer();
    const auto before = runControls();
    pauseAndResume(30);
    EXPECT_EQ(runControls(), before);
    ASSERT_EQ(tapAt(child(level().cotinueMenu, "Offer")), &child(level().cotinueMenu, "Offer"));
    ASSERT_TRUE(until([&] { return !level().cotinueMenu->activeSelf(); }, 60 * 8)) << "the video grants its reward";
    EXPECT_TRUE(level().isGameStart);
    EXPECT_TRUE(level().pauseButton->activeSelf()) << "the continued run can be paused";
    EXPECT_EQ(tapAt(*level().pauseButton), level().pauseButton.get());
}

TEST_F(LevelMenus, ARestartOfferThatCameDuringThePauseKeepsThemHidden) {
    settings.ads.fill = engine::AdFill::Never;
    hitWhileRunning(false);
    pauseAndResume(90);
    EXPECT_TRUE(level().restartMenu->activeSelf());
    EXPECT_EQ(runControls(), std::make_pair(false, false));
}

TEST_F(LevelMenus, ResumeDuringTheRunBringsBackThePauseButtonAndMeter) {
    loadLevel(straightLevel(200.0f));
    frames(10, true);
    ASSERT_EQ(tapAt(*level().pauseButton), level().pauseButton.get());
    EXPECT_FALSE(level().pauseButton->activeSelf());
    EXPECT_EQ(tapAt(child(level().pauseMenu, "Resume")), &child(level().pauseMenu, "Resume"));
    EXPECT_TRUE(level().pauseButton->activeSelf());
    EXPECT_TRUE(level().flash->activeSelf());
    EXPECT_FALSE(level().isGamePaused);
}

}  // namespace
