// A hit flashes the screen and shakes the camera for a moment; running, and the finish, do not.

#include <gtest/gtest.h>

#include "platform/core/World.hpp"
#include "platform/ui/UIImage.hpp"
#include "scenes/LevelHudHitFeedback.hpp"
#include "support/LevelFixture.hpp"

namespace {

class HitFeedback : public test_support::LevelFixture {
protected:
    quorbel::LevelHudHitFeedback& feedback() { return *world().findObjectOfType<quorbel::LevelHudHitFeedback>(); }
    float flashAlpha() { return feedback().flash->color.w; }
};

TEST_F(HitFeedback, AHitFlashesAndShakesThenSettles) {
    loadShippedLevel(2);  // from this level on, holding all the way meets a shut door
    world().input().setPointerHeld(true);
    ASSERT_TRUE(until([&] { return !body().gameObject().activeSelf(); }, 3000));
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

TEST_F(HitFeedback, RunningWithoutAHitShowsNothing) {
    loadLevel(straightLevel());
    frames(120, true);
    EXPECT_EQ(flashAlpha(), 0.0f);
    EXPECT_LT(feedback().sinceHit(), 0.0f);
}

}  // namespace
