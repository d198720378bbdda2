// The physics stage steps in fixed sub-steps of scaled game time: an accumulator carries
// partial steps between frames, a slow frame runs at most the allowed sub-steps, and time
// scale 0 runs none, so nothing moves.

#include <gtest/gtest.h>

#include <vector>

#include "PhysicsFixture.hpp"

namespace {

using physics_test::PhysicsFixture;

// Drives the frame loop with chosen frame lengths and time scales and checks how much physics ran.
// The table adds up lastSubSteps() over many frames, so time carried from one frame to the next
// shows in the total. The other tests look at the effect on a body instead: its position and
// velocity through a pause, after a change of gravity, and with gravity switched off and on.
struct StepCase {
    const char* name;
    float frameSeconds;
    float timeScale;
    int frames;
    int expectedSubSteps;
    friend void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }
};

class SubStepTest : public PhysicsFixture, public ::testing::WithParamInterface<StepCase> {};

TEST_P(SubStepTest, RunsOneFixedSubStepPerSixtiethOfScaledTime) {
    const StepCase& c = GetParam();
    world.time().setTimeScale(c.timeScale);
    int total = 0;
    for (int i = 0; i < c.frames; ++i) {
        world.runFrame(c.frameSeconds);
        // The count covers one frame, so it is read after each one.
        total += physics.lastSubSteps();
    }
    EXPECT_EQ(total, c.expectedSubSteps);
}

// At half speed each frame adds 1/120 s, so every second frame steps: 300 in 600. A 0.1 s frame
// holds six sixtieths but runs four sub-steps, giving 40 over ten frames instead of 60.
INSTANTIATE_TEST_SUITE_P(
    Frames, SubStepTest,
    ::testing::Values(StepCase{"HeadlessFrames", 1.0f / 60.0f, 1.0f, 600, 600},
                      StepCase{"HalfSpeed", 1.0f / 60.0f, 0.5f, 600, 300},
                      StepCase{"Paused", 1.0f / 60.0f, 0.0f, 60, 0},
                      StepCase{"FastFrames", 1.0f / 120.0f, 1.0f, 120, 60},
                      StepCase{"SlowFramesAreCapped", 0.1f, 1.0f, 10, 40}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SubStepTest, NothingMovesAtTimeScaleZeroAndMotionResumesAfter) {
    engine::GameObject& box = bodyBox("box", {0.0f, 5.0f, 0.0f});
    auto& rigidbody = *box.getComponent<engine::Rigidbody>();
    rigidbody.setVelocity({1.0f, 0.0f, 0.0f});
    frames(10);
    const glm::vec3 before = box.transform().position();
    const glm::vec3 velocity = rigidbody.velocity();

    world.time().setTimeScale(0.0f);
    frames(60);
    // Compared exactly, not within a tolerance, because no sub-step may touch the body.
    EXPECT_EQ(box.transform().position(), before);
    EXPECT_EQ(rigidbody.velocity(), velocity);

    world.time().setTimeScale(1.0f);
    frames(1);
    EXPECT_LT(box.transform().position().y, before.y);
    EXPECT_GT(box.transform().position().x, before.x);
}

TEST_F(SubStepTest, AScenePlaysTheSameWhateverFramesRanBeforeIt) {
    // At a time scale other than 1 the frames leave part of a step over; a scene loaded after
    // one frame or after two must still fall step for step alike (a level played after its
    // menus and the same level restarted).
    world.scenes().add("Drop", [](engine::World& w, std::string_view) {
        engine::GameObject& o = w.createObject("box");
        o.transform().setPosition({0.0f, 10.0f, 0.0f});
        o.addComponent<engine::BoxCollider>(glm::vec3(1.0f));
        o.addComponent<engine::Rigidbody>();
        return engine::SceneResult{};
    });
    world.time().setTimeScale(1.5f);
    auto fall = [&](int framesBefore) {
        frames(framesBefore);
        EXPECT_TRUE(world.loadSceneNow("Drop"));
        std::vector<float> heights;
        for (int i = 0; i < 6; ++i) {
            frames(1);
            heights.push_back(world.find("box")->transform().position().y);
        }
        return heights;
    };
    const std::vector<float> afterOne = fall(1);
    EXPECT_EQ(fall(2), afterOne);
    EXPECT_EQ(fall(3), afterOne);
}

TEST_F(SubStepTest, GravityCanBeChangedAndReachesSleepingBodies) {
    road(physics_test::quadRoad(5.0f));
    engine::GameObject& box = bodyBox("box", {0.0f, 0.5f, 0.0f});
    auto& rigidbody = *box.getComponent<engine::Rigidbody>();
    run(4.0f);
    ASSERT_TRUE(rigidbody.isSleeping()) << "a resting body falls asleep after a while";

    physics.setGravity({0.0f, 9.81f, 0.0f});
    EXPECT_EQ(physics.gravity(), glm::vec3(0.0f, 9.81f, 0.0f));
    run(0.5f);
    // Half a second at 9.81 lifts the box by about 1.2, from 0.5 to about 1.7; a body left asleep
    // would stay at 0.5.
    EXPECT_GT(box.transform().position().y, 1.5f) << "gravity now points up";
}

TEST_F(SubStepTest, BodiesWithoutGravityFloat) {
    engine::GameObject& box = bodyBox("box", {0.0f, 5.0f, 0.0f}, glm::vec3(1.0f), {.useGravity = false});
    run(1.0f);
    EXPECT_FLOAT_EQ(box.transform().position().y, 5.0f);
    box.getComponent<engine::Rigidbody>()->setUseGravity(true);
    run(1.0f);
    // One second of free fall covers about 4.9, which takes the box from 5 to near 0.
    EXPECT_LT(box.transform().position().y, 1.0f);
}

}  // namespace
