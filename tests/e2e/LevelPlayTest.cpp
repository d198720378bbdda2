// A level played through the real frame loop and real physics: the speed rule, the flash
// meter, the finish, pause, and the run flow's waits.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/effects/TrailRenderer.hpp"
#include "platform/path/BezierPathComponent.hpp"
#include "platform/ui/UIImage.hpp"
#include "platform/ui/UIText.hpp"
#include "support/LevelFixture.hpp"

namespace {

class LevelPlay : public test_support::LevelFixture {};

TEST_F(LevelPlay, BodyRestsOnTheRoadAndStaysOnItOverTheWholePath) {
    // No obstacle shown: this is about the road.
    loadShippedLevel(0, [](quorbel::GameManager& gm) { gm.obstacleTotalNumber = 0; });
    frames(90, false);  // settle under gravity
    const float restY = body().transform().position().y;
    EXPECT_NEAR(restY, 0.5f, 0.1f);  // a 1-unit body on a road whose top is the path
    auto& path = level().pathCreator->path();
    float lowest = restY;
    float highest = restY;
    float farthest = 0.0f;
    world().input().setPointerHeld(true);
    for (int i = 0; i < 60 * 40 && !body().isGameOver; ++i) {
        session_->runFrames(1);
        const glm::vec3 p = body().transform().position();
        lowest = std::min(lowest, p.y);
        highest = std::max(highest, p.y);
        const glm::vec3 onPath = path.closestPointTo(p);
        farthest = std::max(farthest, glm::length(glm::vec2(p.x - onPath.x, p.z - onPath.z)));
    }
    EXPECT_TRUE(body().isGameOver) << "the finish was never touched";
    EXPECT_GT(lowest, 0.35f);
    EXPECT_LT(highest, 0.8f);
    EXPECT_LT(farthest, 0.05f);
}

TEST_F(LevelPlay, HoldingRaisesSpeedByOneAFrameUpToSeventeenAndReleasingLowersIt) {
    loadLevel(straightLevel());
    frames(1, false);
    for (int n = 1; n <= 20; ++n) {
        frames(1, true);
        EXPECT_EQ(body().Speed, std::min(n, 17)) << n;
    }
    const float before = body().distanceTravelled;
    for (int n = 1; n <= 17; ++n) {
        frames(1, false);
        EXPECT_EQ(body().Speed, 17 - n) << n;
    }
    // 16 + 15 + ... + 0 units a second, one frame each: the body coasts on while it slows.
    EXPECT_NEAR(body().distanceTravelled - before, 136.0f / 60.0f, 1e-3f);
    frames(1, false);
    EXPECT_EQ(body().Speed, 0.0f);
}

TEST_F(LevelPlay, ATapWithinOneFrameCountsAsAPress) {
    loadLevel(straightLevel());
    frames(1, false);
    world().input().pressPointer();
    world().input().releasePointer();
    session_->runFrames(1);
    EXPECT_EQ(body().Speed, 1.0f);
    EXPECT_TRUE(body().isPlaying);
    ASSERT_TRUE(body().rander);
    EXPECT_TRUE(body().rander->emitting);
}

TEST_F(LevelPlay, MeterFillsInTwoSecondsThenTheFlashedStateRunsAtThirtyAndDropsBackToSeventeen) {
    loadLevel(straightLevel(400.0f));
    frames(1, false);
    engine::GameObject& meter = *level().flash;
    auto* fillImage = meter.child(1).getComponent<engine::UIImage>();
    int frame = 0;
    while (!level().isFlashed && frame < 200) {
        frames(1, true);
        ++frame;
    }
    // 120 frames of 50/s reach 100; the frame after that enters the flashed state.
    EXPECT_EQ(frame, 121);
    EXPECT_EQ(level().currentValue, 100.0f);
    EXPECT_EQ(fillImage->color, engine::Color(0, 1, 0, 1));
    EXPECT_EQ(meter.child(2).getComponent<engine::UIImage>()->color, engine::Color(0, 1, 0, 1));
    frames(20, true);
    EXPECT_EQ(body().maxSpeed, 30.0f);
    EXPECT_EQ(body().Speed, 30.0f);
    EXPECT_TRUE(body().gameObject().child(2).activeSelf());  // the flash effect shows
    // Holding drains the meter in the flashed state: empty after about 100/60 s.
    while (level().isFlashed && frame < 600) {
        frames(1, true);
        ++frame;
    }
    EXPECT_FALSE(level().isFlashed);
    frames(1, true);
    EXPECT_EQ(body().maxSpeed, 17.0f);
    EXPECT_EQ(body().Speed, 17.0f);
    EXPECT_FALSE(body().gameObject().child(2).activeSelf());
    EXPECT_NE(fillImage->color, engine::Color(0, 1, 0, 1));
}

TEST_F(LevelPlay, ReleasingMidFillDrainsAtSixtyASecondWithoutFlashing) {
    loadLevel(straightLevel());
    frames(1, false);
    frames(60, true);
    EXPECT_NEAR(level().currentValue, 50.0f, 1.0f);
    frames(30, false);
    EXPECT_NEAR(level().currentValue, 20.0f, 1.0f);
    EXPECT_FALSE(level().isFlashed);
}

TEST_F(LevelPlay, PauseHoldsTheBodyWhileWaitsKeepCounting) {
    settings.ads.fill = engine::AdFill::Never;  // the hit's wait then ends in the restart offer
    loadLevel(straightLevel());
    frames(1, false);
    frames(30, true);
    level().showPauseMenu();
    EXPECT_TRUE(level().pauseMenu->activeSelf());
    EXPECT_FALSE(level().pauseButton->activeSelf());
    const float distance = body().distanceTravelled;
    const float speed = body().Speed;
    const float meter = level().currentValue;
    level().gameOver(1.5f);  // a wait started now must still end while paused
    frames(70, true);
    EXPECT_EQ(body().distanceTravelled, distance);
    EXPECT_EQ(body().Speed, speed);
    EXPECT_EQ(level().currentValue, meter);
    EXPECT_TRUE(level().restartMenu->activeSelf());
}

TEST_F(LevelPlay, BackKeyHeldOpensThePauseMenuAndResumeShowsTheButtonAgain) {
    loadLevel(straightLevel());
    frames(2, false);
    world().input().setBackHeld(true);
    frames(1, false);
    EXPECT_TRUE(level().isGamePaused);
    EXPECT_EQ(world().time().timeScale(), 0.0f);
    world().input().setBackHeld(false);
    level().resumeGame();
    EXPECT_FALSE(level().pauseMenu->activeSelf());
    EXPECT_TRUE(level().pauseButton->activeSelf());
    frames(1, false);
    EXPECT_EQ(world().time().timeScale(), 1.0f);
}

TEST_F(LevelPlay, FinishGlidesToRestAndShowsTheRewardPanelHalfASecondLater) {
    loadLevel(straightLevel(60.0f));
    frames(1, false);
    int guard = 0;
    while (!body().isGameOver && guard++ < 60 * 20) frames(1, true);
    ASSERT_TRUE(body().isGameOver);
    EXPECT_FALSE(level().diamondMenu->activeSelf());
    const glm::vec3 target = body().centerPoint;
    float gap = glm::length(glm::vec2(target.x, target.z) -
                            glm::vec2(body().transform().position().x, body().transform().position().z));
    frames(29, true);
    EXPECT_FALSE(level().diamondMenu->activeSelf());
    frames(1, true);
    EXPECT_TRUE(level().diamondMenu->activeSelf());
    EXPECT_TRUE(level().diamonScoreMenu->activeSelf());
    EXPECT_EQ(level().levelProgressImage->fillAmount(), 1.0f);
    EXPECT_EQ(level().levelProgressValue, 1.0f);
    const float speedAfter = body().Speed;
    frames(120, true);
    EXPECT_EQ(body().Speed, speedAfter);  // input is ignored while gliding
    const glm::vec3 p = body().transform().position();
    const float later = glm::length(glm::vec2(target.x, target.z) - glm::vec2(p.x, p.z));
    EXPECT_LT(later, gap);
    gap = later;
    frames(1, true);
    const glm::vec3 q = body().transform().position();
    const float next = glm::length(glm::vec2(target.x, target.z) - glm::vec2(q.x, q.z));
    EXPECT_NEAR(next, gap * (1.0f - 0.8f / 60.0f), 0.02f);
}

TEST_F(LevelPlay, ProgressIsTheShareOfTheRoadTravelled) {
    loadLevel(straightLevel());
    frames(1, false);
    frames(100, true);
    EXPECT_NEAR(level().levelProgressValue, body().distanceTravelled / body().endPointDistance, 1e-4);
    // The bar is set before the body moves in a frame; once the body stands it shows the value.
    frames(30, false);
    EXPECT_NEAR(level().levelProgressImage->fillAmount(), level().levelProgressValue, 1e-6);
}

TEST_F(LevelPlay, ARoadThatEndsWhereItStartsGivesFiniteProgress) {
    quorbel::LevelData loop;
    loop.anchors = {{0, 0, 0}, {20, 0, 20}, {0, 0, 40}, {-20, 0, 20}, {0, 0, 0}};
    loadLevel(loop);
    frames(1, false);
    EXPECT_TRUE(std::isfinite(body().endPointDistance));
    EXPECT_GT(body().endPointDistance, 0.0f);
    for (int i = 0; i < 300; ++i) {
        frames(1, true);
        ASSERT_TRUE(std::isfinite(level().levelProgressValue)) << i;
    }
    EXPECT_GT(level().levelProgressValue, 0.0f);
}

TEST_F(LevelPlay, BeforeTheStartNothingMoves) {
    loadLevel(straightLevel());
    // The scene is built; its first frame has not run, so the run has not started.
    EXPECT_FALSE(level().isGameStart);
    EXPECT_FALSE(level().pauseButton->activeSelf());
    frames(1, true);
    EXPECT_TRUE(level().isGameStart);
}

}  // namespace
