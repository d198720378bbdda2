// A hit flashes the screen and shakes the camera for a moment; running, and the finish, do not.
// A near miss pops up and whooshes. The flashed state widens the view, throws sparks and makes the body glow. With reduced motion
// asked for, only the glow is left.

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/World.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/device/Device.hpp"
#include "platform/graphics/MeshRenderer.hpp"
#include "platform/graphics/Primitives.hpp"
#include "platform/ui/UIImage.hpp"
#include "platform/ui/UIText.hpp"
#include "platform/effects/ParticleEffect.hpp"
#include "platform/graphics/Camera.hpp"
#include "scenes/LevelHudFlashFeel.hpp"
#include "scenes/LevelHudHitFeedback.hpp"
#include "scenes/LevelHudNearMiss.hpp"
#include "support/ObstacleWall.hpp"
#include "support/LevelFixture.hpp"

namespace {

class HitFeedback : public test_support::LevelFixture {
protected:
    quorbel::LevelHudHitFeedback& feedback() { return *world().findObjectOfType<quorbel::LevelHudHitFeedback>(); }
    float flashAlpha() { return feedback().flash->color.w; }
};

TEST_F(HitFeedback, AHitFlashesShakesAndBuzzesThenSettles) {
    loadShippedLevel(2);  // from this level on, holding all the way meets a shut door
    std::vector<int> buzzes;
    engine::Device& device = *world().service<engine::Device>();
    device.setVibrator([&](int milliseconds, float) { buzzes.push_back(milliseconds); });
    world().input().setPointerHeld(true);
    ASSERT_TRUE(until([&] { return !body().gameObject().activeSelf(); }, 3000));
    EXPECT_EQ(buzzes, std::vector<int>{quorbel::LevelHudHitFeedback::hitBuzzMilliseconds});
    device.setVibrator({});
    // The hit comes in the physics step; the flash shows in the same frame.
    EXPECT_GT(flashAlpha(), 0.4f);
    // The camera jumps about while it shakes.
    glm::vec3 last = feedback().camera->transform().position();
    float moved = 0.0f;
    for (int i = 0; i < 10; ++i) {
        frames(1, true);
        const glm::vec3 now = feedback().camera->transform().position();
        moved = std::max(moved, glm::length(now - last));
        last = now;
    }
    EXPECT_GT(moved, 0.02f);
    EXPECT_LT(moved, 1.0f);
    frames(30, true);
    EXPECT_EQ(flashAlpha(), 0.0f);
    // Settled: the camera moves only as it follows, smoothly.
    last = feedback().camera->transform().position();
    frames(1, true);
    EXPECT_LT(glm::length(feedback().camera->transform().position() - last), 0.02f);
}

TEST_F(HitFeedback, WithReducedMotionAHitNeitherFlashesNorShakes) {
    settings.reducedMotion = true;
    loadShippedLevel(2);
    world().input().setPointerHeld(true);
    ASSERT_TRUE(until([&] { return !body().gameObject().activeSelf(); }, 3000));
    EXPECT_GE(feedback().sinceHit(), 0.0f) << "the hit is seen";
    EXPECT_EQ(flashAlpha(), 0.0f);
    // The camera only follows, smoothly: each frame's step close to the one before (a shake
    // would throw it a tenth of a metre and more either way).
    glm::vec3 last = feedback().camera->transform().position();
    glm::vec3 step(0.0f);
    for (int i = 0; i < 10; ++i) {
        frames(1, true);
        const glm::vec3 now = feedback().camera->transform().position();
        if (i > 0) {
            EXPECT_LT(glm::length((now - last) - step), 0.03f) << "frame " << i;
        }
        step = now - last;
        last = now;
    }
}

/// The flashed state's look: the view widens, sparks fly and the body glows; with reduced
/// motion only the glow is left.
class FlashFeel : public test_support::LevelFixture {
protected:
    quorbel::LevelHudFlashFeel& feel() { return *world().findObjectOfType<quorbel::LevelHudFlashFeel>(); }
    float fieldOfView() { return feel().camera->fieldOfView; }
    /// Runs held until the flash and a little into it.
    void runIntoTheFlash() {
        loadLevel(straightLevel(600.0f));
        frames(1, false);
        base_ = fieldOfView();
        world().input().setPointerHeld(true);
        ASSERT_TRUE(until([&] { return level().isFlashed; }, 600));
        frames(1, true);
        sparks_ = feel().burst->particles().size();
        frames(15, true);
    }
    float base_ = 0.0f;
    std::size_t sparks_ = 0;
};

TEST_F(FlashFeel, TheViewWidensSparksFlyTheDeviceBuzzesAndTheBodyGlowsThenItAllFades) {
    runIntoTheFlash();
    EXPECT_EQ(world().service<engine::Device>()->vibrations(), 1) << "one short buzz as the flash begins";
    EXPECT_GT(fieldOfView(), base_ + 0.8f * quorbel::LevelHudFlashFeel::widening);
    EXPECT_EQ(sparks_, static_cast<std::size_t>(quorbel::LevelHudFlashFeel::burstSparks));
    EXPECT_FALSE(feel().halo->particles().empty()) << "no glow";
    ASSERT_TRUE(until([&] { return !level().isFlashed; }, 600));
    frames(60, false);
    EXPECT_NEAR(fieldOfView(), base_, 1e-3f) << "the view narrows back";
    EXPECT_TRUE(feel().halo->particles().empty());
}

TEST_F(FlashFeel, WithReducedMotionTheBodyGlowsButTheViewKeepsStillAndNoSparksFly) {
    settings.reducedMotion = true;
    runIntoTheFlash();
    EXPECT_EQ(fieldOfView(), base_);
    EXPECT_EQ(sparks_, 0u);
    EXPECT_FALSE(feel().halo->particles().empty());
}

TEST_F(HitFeedback, RunningWithoutAHitShowsNothing) {
    loadLevel(straightLevel());
    frames(120, true);
    EXPECT_EQ(flashAlpha(), 0.0f);
    EXPECT_LT(feedback().sinceHit(), 0.0f);
}

}  // namespace

namespace {

/// Near misses: an obstacle passed within a hair pops "CLOSE!" and whooshes, once.
class NearMiss : public test_support::LevelFixture {
protected:
    quorbel::LevelHudNearMiss& nearMiss() { return *world().findObjectOfType<quorbel::LevelHudNearMiss>(); }
    /// A unit cube tagged as an obstacle beside the road at `z`, its near face `gap` metres
    /// clear of the body's side as it passes.
    void cubeBeside(float z, float gap) {
        engine::GameObject& cube = world().createObject("Beside");
        cube.setTag("Obstacle");
        cube.addComponent<engine::MeshRenderer>(engine::Primitives::cube(), level().Obstacle);
        const float radius = 0.5f * body().transform().lossyScale().x;
        cube.transform().setPosition({radius + gap + 0.5f, body().transform().position().y, z});
    }
    std::size_t whooshes() {
        std::size_t n = 0;
        for (const engine::SoundStart& s : engine::Audio::of(world())->started()) n += s.name == "near" ? 1 : 0;
        return n;
    }
};

TEST_F(NearMiss, AHairsBreadthPassPopsUpAndWhooshesAWidePassDoesNot) {
    loadLevel(straightLevel(200.0f));
    frames(1, false);
    cubeBeside(20.0f, 0.15f);
    cubeBeside(45.0f, 1.0f);
    world().input().setPointerHeld(true);
    ASSERT_TRUE(until([&] { return nearMiss().count() > 0; }, 600));
    frames(1, true);
    EXPECT_TRUE(nearMiss().popup->gameObject().activeSelf());
    EXPECT_EQ(whooshes(), 1u);
    ASSERT_TRUE(until([&] { return body().transform().position().z > 55.0f; }, 600));
    EXPECT_EQ(nearMiss().count(), 1) << "the wide pass counted";
    EXPECT_FALSE(nearMiss().popup->gameObject().activeSelf()) << "the popup fades";
}

// The near-miss watch looks past obstacles plainly out of reach and collects them once a run:
// neither may lose one shown only during the run, nor one whose box reaches far from its
// origin (a long bar, scaled under a turned parent).
TEST_F(NearMiss, AnObstacleShownDuringTheRunAndALongBarReachingFromAfarAreWatched) {
    loadLevel(straightLevel(200.0f));
    frames(1, false);
    const float radius = 0.5f * body().transform().lossyScale().x;
    const float y = body().transform().position().y;
    engine::GameObject& turned = world().createObject("Turned");
    turned.transform().setPosition({radius + 0.15f + 4.0f, y, 12.0f});
    turned.transform().setLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    engine::GameObject& bar = world().createObject("Bar", &turned);
    bar.setTag("Obstacle");
    bar.addComponent<engine::MeshRenderer>(engine::Primitives::cube(), level().Obstacle);
    bar.transform().setLocalScale({1.0f, 1.0f, 8.0f});  // 8 m along the road's side, its near end 0.15 m clear
    cubeBeside(24.0f, 0.15f);  // passed before the meter fills (a flashed body watches nothing)
    engine::GameObject& late = *world().findAllWithTag("Obstacle").back();
    late.setActive(false);
    world().input().setPointerHeld(true);
    ASSERT_TRUE(until([&] { return nearMiss().count() > 0; }, 600)) << "the long bar";
    ASSERT_LT(body().transform().position().z, 20.0f);
    late.setActive(true);
    ASSERT_TRUE(until([&] { return nearMiss().count() > 1; }, 600)) << "the cube shown during the run";
    EXPECT_EQ(whooshes(), 2u);
}

TEST_F(NearMiss, AnObstacleThatHitsIsNoNearMiss) {
    loadLevel(straightLevel());
    frames(1, false);
    test_support::obstacleWall(world(), 14.0f);
    world().input().setPointerHeld(true);
    ASSERT_TRUE(until([&] { return !body().gameObject().activeSelf(); }, 600));
    frames(60, false);
    EXPECT_EQ(nearMiss().count(), 0);
    EXPECT_EQ(whooshes(), 0u);
}

}  // namespace
