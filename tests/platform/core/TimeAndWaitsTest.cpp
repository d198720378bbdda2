// Frame time and time scale, and timed waits: they count scaled time, resume in the waits
// phase of a later frame, run in the order started, and end without effect when their
// behaviour is destroyed.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "WorldFixture.hpp"

namespace {

using core_test::frameSeconds;
using core_test::Recorder;
using core_test::WorldFixture;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class TimeAndWaitsTest : public WorldFixture {
protected:
    /// Frame numbers on which the wait's continuation ran.
    std::vector<std::uint64_t> fired;
    /// A continuation that records the frame it ran in.
    std::function<void()> note() {
        return [this] { fired.push_back(world.time().frameCount()); };
    }
};

TEST_F(TimeAndWaitsTest, FrameTimeIsTheDurationTimesTheScaleSetBeforeTheFrame) {
    std::vector<float> seen;
    recorded("a").on("update", [&](Recorder&) {
        seen.push_back(world.time().deltaTime());
        world.time().setTimeScale(2.0f);  // applies from the next frame on
    });
    world.runFrame(0.25f);
    world.runFrame(0.25f);
    EXPECT_THAT(seen, ElementsAre(0.25f, 0.5f));
    EXPECT_FLOAT_EQ(world.time().unscaledDeltaTime(), 0.25f);
    EXPECT_DOUBLE_EQ(world.time().time(), 0.75);
    EXPECT_DOUBLE_EQ(world.time().unscaledTime(), 0.5);
    EXPECT_EQ(world.time().frameCount(), 2u);
    world.time().setTimeScale(-1.0f);
    EXPECT_EQ(world.time().timeScale(), 0.0f);
}

TEST_F(TimeAndWaitsTest, SixtyFramesOfASixtiethReachAOneSecondWaitOnFrameSixty) {
    Recorder& r = recorded("a");
    r.wait(1.0f, note());
    r.on("update", [&](Recorder& self) {
        if (world.time().frameCount() == 10) self.wait(0.5f, note());
    });
    frames(100);
    EXPECT_THAT(fired, ElementsAre(40u, 60u));
}

TEST_F(TimeAndWaitsTest, WaitsCountScaledTimeAndStopWhileTimeStandsStill) {
    Recorder& r = recorded("a");
    r.wait(1.0f, note());
    world.time().setTimeScale(0.5f);
    frames(119);
    EXPECT_THAT(fired, IsEmpty());
    frames(1);
    EXPECT_THAT(fired, ElementsAre(120u));

    r.wait(0.5f, note());
    world.time().setTimeScale(0.0f);
    frames(600);
    EXPECT_THAT(fired, ElementsAre(120u)) << "time scale 0 holds every wait";
    world.time().setTimeScale(1.0f);
    frames(30);
    EXPECT_THAT(fired, ElementsAre(120u, 750u));
}

TEST_F(TimeAndWaitsTest, AZeroWaitResumesInTheNextFrameNotTheOneThatStartedIt) {
    recorded("a").on("update", [&](Recorder& self) {
        if (world.time().frameCount() == 3) self.wait(0.0f, note());
    });
    frames(5);
    EXPECT_THAT(fired, ElementsAre(4u));
}

TEST_F(TimeAndWaitsTest, WaitsDueTogetherRunInTheOrderStartedAndChainToLaterFrames) {
    Recorder& a = recorded("a");
    Recorder& b = recorded("b");
    std::vector<std::string> order;
    b.wait(0.1f, [&] { order.push_back("b"); });
    a.wait(0.1f, [&] {
        order.push_back("a");
        // Started from a continuation: runs in a later frame, not in this waits phase.
        a.wait(0.0f, [&] { order.push_back("a again@" + std::to_string(world.time().frameCount())); });
    });
    frames(6);
    EXPECT_THAT(order, ElementsAre("b", "a"));
    frames(1);
    EXPECT_THAT(order, ElementsAre("b", "a", "a again@7"));
}

TEST_F(TimeAndWaitsTest, WaitsEndWithoutEffectWhenTheirBehaviourIsDestroyed) {
    Recorder& early = recorded("early");
    early.wait(0.1f, note());
    Recorder& sameFrame = recorded("sameFrame");
    sameFrame.wait(0.1f, note());
    // Destroyed in the update of the frame the wait is due: the waits phase comes after.
    recorded("killer").on("update", [&](Recorder&) {
        if (world.time().frameCount() == 6) world.destroy(sameFrame.gameObject());
    });
    // Only the component goes; its object stays.
    Recorder& componentOnly = recorded("componentOnly");
    componentOnly.wait(0.1f, note());
    Recorder& cancelled = recorded("cancelled");
    cancelled.wait(0.1f, note());

    frames(1);
    world.destroy(early.gameObject());
    world.destroy(componentOnly);
    cancelled.cancelWaits();
    frames(10);
    EXPECT_THAT(fired, IsEmpty());
    EXPECT_EQ(world.waits().size(), 0u) << "dropped waits are not kept";
    EXPECT_NE(world.find("componentOnly"), nullptr);
}

TEST_F(TimeAndWaitsTest, CancellingFromAContinuationStopsWaitsDueInTheSameFrame) {
    Recorder& a = recorded("a");
    Recorder& b = recorded("b");
    std::vector<std::string> order;
    a.wait(0.1f, [&] {
        order.push_back("a timeout");
        a.cancelWaits();
        b.cancelWaits();
    });
    a.wait(0.1f, [&] { order.push_back("a second"); });
    b.wait(0.1f, [&] { order.push_back("b"); });
    frames(10);
    EXPECT_THAT(order, ElementsAre("a timeout"));
}

}  // namespace
