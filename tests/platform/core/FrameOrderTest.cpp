// The frame order pinned down end to end: pollers, queued completions, input, start(),
// physics, update(), due waits, lateUpdate(), the draw hook, removal, then the scene switch.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "RecordingPhysics.hpp"
#include "WorldFixture.hpp"

namespace {

using core_test::RecordingPhysics;
using core_test::Recorder;
using core_test::WorldFixture;
using engine::SceneResult;
using engine::World;
using ::testing::ElementsAre;

class FrameOrderTest : public WorldFixture {};

TEST_F(FrameOrderTest, EveryStageRunsInItsPlace) {
    world.setPhysics(std::make_unique<RecordingPhysics>(journal));
    world.addPoller([&] { journal.record("poller", "run"); });
    world.setDrawHook([&] { journal.record("draw", "run"); });
    world.scenes().add("Next", [&](World& w, std::string_view) {
        journal.record("builder", "build");
        w.createObject("next").addComponent<Recorder>(journal);
        return SceneResult{};
    });
    // A completion that presses the pointer: start() sees the press in the same frame only if
    // input is read after the completions run.
    world.queue().post([&] {
        journal.record("queue", "run");
        world.input().pressPointer();
    });

    Recorder& a = recorded("a");
    a.gameObject().keepAcrossLoads();
    // Due at 1.5 frames: resumed in frame 2, between update and lateUpdate.
    a.wait(1.5f * core_test::frameSeconds, [&] { journal.record("a", "wait"); });
    a.on("start", [&](Recorder&) {
        if (world.input().pointerDown()) journal.record("a", "sawPointerDown");
    });
    a.on("update", [&](Recorder&) {
        if (world.time().frameCount() == 1) world.queue().post([&] { journal.record("queue", "run"); });
    });
    a.on("lateUpdate", [&](Recorder& self) {
        if (world.time().frameCount() != 2) return;
        // Both asked for in the same stage: the removal must come first.
        world.loadScene("Next");
        world.destroy(self.gameObject());
    });
    journal.clear();

    frames(3);
    EXPECT_THAT(journal.lines(),
                ElementsAre("f1 poller.run", "f1 queue.run", "f1 a.start", "f1 a.sawPointerDown",
                            "f1 physics.step", "f1 a.update", "f1 a.lateUpdate", "f1 draw.run",
                            // frame 2
                            "f2 poller.run", "f2 queue.run", "f2 physics.step", "f2 a.update", "f2 a.wait",
                            "f2 a.lateUpdate", "f2 draw.run", "f2 a.onDisable", "f2 a.onDestroy",
                            "f2 builder.build", "f2 next.awake", "f2 next.onEnable",
                            // frame 3
                            "f3 poller.run", "f3 next.start", "f3 physics.step", "f3 next.update",
                            "f3 next.lateUpdate", "f3 draw.run"));
}

TEST_F(FrameOrderTest, PhysicsStepsByTheScaledFrameTime) {
    std::vector<float> steps;
    world.setPhysics(std::make_unique<RecordingPhysics>(journal, &steps));
    frames(1);
    world.time().setTimeScale(0.5f);
    frames(1);
    world.time().setTimeScale(0.0f);
    frames(1);
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_FLOAT_EQ(steps[0], core_test::frameSeconds);
    EXPECT_FLOAT_EQ(steps[1], core_test::frameSeconds * 0.5f);
    EXPECT_FLOAT_EQ(steps[2], 0.0f);
}

}  // namespace
