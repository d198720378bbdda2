// Moving obstacle parts swing about their rest pose by amplitude × sin(2π(t/period + phase)).

#include <gtest/gtest.h>

#include "level/ObstacleLift.hpp"
#include "level/ObstacleSlide.hpp"
#include "level/ObstacleSpin.hpp"
#include "level/ObstacleSwing.hpp"
#include "platform/core/World.hpp"

namespace {

// Runs obstacle components in a bare engine world at a fixed step of 1/60 s and compares their
// local poses with the closed-form motion. Each test places a part at its rest pose, adjusts the
// helper's defaults before the first frame, then steps a counted number of frames. With a period
// of 1 second, 15 frames are a quarter cycle.
constexpr float frame = 1.0f / 60.0f;

template <class T>
T& part(engine::World& world, glm::vec3 rest) {
    engine::GameObject& o = world.createObject("Part");
    o.transform().setLocalPosition(rest);
    auto& m = o.addComponent<T>();
    m.amplitude = 2.0f;
    m.period = 1.0f;
    return m;
}

// After 15 frames t/period is 0.25, so the sine is 1 and the slide's x goes from 1 to 1 + 2 = 3.
// The lift's phase makes it sin(2π × 0.75) = -1, so y goes from 3 to 1.
TEST(ObstacleMotion, SlideAndLiftReachTheirAmplitudeAQuarterPeriodIn) {
    engine::World world;
    auto& slide = part<quorbel::ObstacleSlide>(world, {1, 0, 5});
    auto& lift = part<quorbel::ObstacleLift>(world, {0, 3, 0});
    lift.phase = 0.5f;  // starts half a cycle on: moving down
    for (int i = 0; i < 15; ++i) world.runFrame(frame);
    EXPECT_NEAR(slide.transform().localPosition().x, 3.0f, 1e-3f);
    EXPECT_EQ(slide.transform().localPosition().z, 5.0f);
    EXPECT_NEAR(lift.transform().localPosition().y, 1.0f, 1e-3f);
    // Frames still run at time scale 0, but the pose must stay exactly equal, hence no tolerance
    // below.
    world.time().setTimeScale(0.0f);
    const glm::vec3 frozen = slide.transform().localPosition();
    world.runFrame(frame);
    EXPECT_EQ(slide.transform().localPosition(), frozen);
}

TEST(ObstacleMotion, SwingTurnsAboutItsOwnZAndSpeedScalesThePace) {
    engine::World world;
    auto& swing = part<quorbel::ObstacleSwing>(world, {0, 4, 0});
    swing.amplitude = 40.0f;
    swing.speed = 2.0f;  // a quarter cycle in half the time
    for (int i = 0; i < 8; ++i) world.runFrame(frame);
    // Eight frames at speed 2 are 16/60 of a cycle, just past the peak: sin(96°) is about 0.995,
    // so the expected angle is about 39.8 degrees.
    const glm::quat expected = glm::angleAxis(glm::radians(40.0f * std::sin(2.0f * 3.14159265f * 8.0f * 2.0f / 60.0f)),
                                              glm::vec3(0, 0, 1));
    EXPECT_LT(glm::length(swing.transform().localRotation() - expected), 1e-3f);
    EXPECT_EQ(swing.transform().localPosition(), glm::vec3(0, 4, 0));
}

TEST(ObstacleMotion, SpinTurnsSteadilyAboutItsAxisAndStaysExactOverManyTurns) {
    engine::World world;
    auto& spin = part<quorbel::ObstacleSpin>(world, {0, 1, 0});
    // For a spin the amplitude is the degrees turned per period, not a swing's reach: 360 with a
    // period of 1 is one turn a second.
    spin.amplitude = 360.0f;
    spin.axis = {0, 0, 1};
    for (int i = 0; i < 15; ++i) world.runFrame(frame);  // a quarter of a turn
    EXPECT_LT(glm::length(spin.transform().localRotation() - glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1))), 1e-3f);
    // A hundred turns on, the pose is where a quarter turn puts it: no drift.
    for (int i = 0; i < 6000; ++i) world.runFrame(frame);
    const glm::quat q = spin.transform().localRotation();
    const glm::quat quarter = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
    // q and -q are the same rotation, so the nearer of the two signs is measured.
    EXPECT_LT(std::min(glm::length(q - quarter), glm::length(q + quarter)), 5e-2f);
}

}  // namespace
