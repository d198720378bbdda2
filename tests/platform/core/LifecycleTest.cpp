// Behaviour hooks: awake (now, or deferred to the end of a batch, or when the object first
// becomes active), onEnable/onDisable, start before the first update in creation order with
// the start order first, update and lateUpdate only for active objects and enabled behaviours.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "WorldFixture.hpp"

namespace {

using core_test::Recorder;
using core_test::WorldFixture;
using engine::GameObject;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Drives a world frame by frame and compares the journal with the exact list of hook calls
// expected. Each test sets up recorders, then changes activity, enabled state or batches between
// calls to `frames`. The number in a line is the world's frame count, so a hook that fires between
// two frames carries the number of the frame that ran last. Because whole lists are compared, an
// extra call fails a test just as a missing one does.
class LifecycleTest : public WorldFixture {};

TEST_F(LifecycleTest, ActiveObjectAwakesAtOnceAndStartsBeforeItsFirstUpdate) {
    recorded("a");
    EXPECT_THAT(journal.lines(), ElementsAre("f0 a.awake", "f0 a.onEnable"));
    frames(2);
    EXPECT_THAT(journal.lines(), ElementsAre("f0 a.awake", "f0 a.onEnable", "f1 a.start", "f1 a.update",
                                             "f1 a.lateUpdate", "f2 a.update", "f2 a.lateUpdate"));
}

TEST_F(LifecycleTest, AwakeInABatchWaitsForTheBatchSoFieldsCanBeSetFirst) {
    // Starts at -1, which is neither the recorder's default order 0 nor the 7 set below, so the
    // final check tells "awake never ran" and "awake ran too early" apart from the wanted result.
    int seen = -1;
    {
        engine::AwakeBatch batch(world);
        Recorder& r = recorded("a");
        r.on("awake", [&](Recorder& self) { seen = self.order; });
        r.order = 7;
        EXPECT_THAT(journal.lines(), IsEmpty());
        {
            // The end of this nested batch must leave both a and b waiting. They awake when the
            // outer batch ends, in creation order.
            engine::AwakeBatch inner(world);
            recorded("b");
        }
        EXPECT_THAT(journal.lines(), IsEmpty()) << "only the outermost batch releases awake calls";
    }
    EXPECT_EQ(seen, 7);
    EXPECT_THAT(journal.only("awake"), ElementsAre("f0 a.awake", "f0 b.awake"));
}

TEST_F(LifecycleTest, InactiveObjectAwakesWhenItFirstBecomesActive) {
    GameObject& parent = world.createObject("parent");
    parent.setActive(false);
    Recorder& r = recorded("a", &parent);
    frames(2);
    EXPECT_THAT(journal.lines(), IsEmpty()) << "no call of any kind while inactive";

    parent.setActive(true);
    EXPECT_THAT(journal.lines(), ElementsAre("f2 a.awake", "f2 a.onEnable"));
    frames(1);
    // The count is still 3 here, so onDisable is written as f3. Frame 4 then passes without a
    // line, the next onEnable is written as f4, and updates resume in frame 5 without a second
    // start.
    parent.setActive(false);
    frames(1);
    parent.setActive(true);
    frames(1);
    EXPECT_THAT(journal.lines(),
                ElementsAre("f2 a.awake", "f2 a.onEnable", "f3 a.start", "f3 a.update", "f3 a.lateUpdate",
                            "f3 a.onDisable", "f4 a.onEnable", "f5 a.update", "f5 a.lateUpdate"))
        << "awake and start once; nothing while switched off";
    EXPECT_TRUE(r.started());
}

TEST_F(LifecycleTest, ObjectsThatAwakeTogetherSeeEachOtherActive) {
    GameObject& parent = world.createObject("parent");
    parent.setActive(false);
    Recorder& first = recorded("first", &parent);
    recorded("second", &parent);
    bool secondActive = false;
    // `first` awakes before `second`, and `find` skips inactive objects. A non-null result
    // therefore shows that the whole subtree is already active before the first awake runs.
    first.on("awake", [&](Recorder&) { secondActive = world.find("second") != nullptr; });
    parent.setActive(true);
    EXPECT_TRUE(secondActive);
}

TEST_F(LifecycleTest, DisabledBehaviourAwakesButStartsOnlyOnceEnabled) {
    GameObject& o = world.createObject("a");
    {
        // Without the batch the component would awake and be enabled inside `addComponent`, before
        // `setEnabled(false)` is reached, and an "f0 a.onEnable" line would appear.
        engine::AwakeBatch batch(world);
        o.addComponent<Recorder>(journal).setEnabled(false);
    }
    frames(2);
    EXPECT_THAT(journal.lines(), ElementsAre("f0 a.awake"));
    o.getComponent<Recorder>()->setEnabled(true);
    frames(1);
    o.getComponent<Recorder>()->setEnabled(false);
    frames(1);
    EXPECT_THAT(journal.lines(), ElementsAre("f0 a.awake", "f2 a.onEnable", "f3 a.start", "f3 a.update",
                                             "f3 a.lateUpdate", "f3 a.onDisable"));
}

TEST_F(LifecycleTest, StartsRunInCreationOrderWithLowerStartOrderFirst) {
    {
        engine::AwakeBatch batch(world);
        recorded("a");
        recorded("b").order = -1;
        recorded("c");
        recorded("d").order = -5;
        recorded("e").order = 3;
    }
    frames(1);
    // Sorted by start order this gives d (-5), b (-1), a (0), c (0), e (3). The tie between a and
    // c is settled by creation order.
    EXPECT_THAT(journal.only("start"),
                ElementsAre("f1 d.start", "f1 b.start", "f1 a.start", "f1 c.start", "f1 e.start"));
    EXPECT_THAT(journal.only("update"), ElementsAre("f1 a.update", "f1 b.update", "f1 c.update", "f1 d.update",
                                                    "f1 e.update"))
        << "updates stay in creation order";
}

TEST_F(LifecycleTest, BehaviourMadeDuringUpdateStartsNextFrameBeforeItsUpdate) {
    recorded("maker").on("update", [&](Recorder& self) {
        // The frame check keeps the maker from adding a second "made" object in frame 2, which
        // would mix its lines with those of the first.
        if (world.time().frameCount() == 1) recorded("made", &self.gameObject());
    });
    frames(2);
    EXPECT_THAT(journal.of("made"), ElementsAre("f1 made.awake", "f1 made.onEnable", "f2 made.start",
                                                "f2 made.update", "f2 made.lateUpdate"));
}

TEST_F(LifecycleTest, BehaviourMadeDuringStartStartsBeforeAnyUpdateOfItsOwn) {
    recorded("maker").on("start", [&](Recorder&) { recorded("made"); });
    frames(1);
    const auto lines = journal.of("made");
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[2], "f1 made.start");
}

TEST_F(LifecycleTest, BehaviourSwitchedOffBeforeItsFirstFrameWaitsToStart) {
    Recorder& r = recorded("a");
    // The recorder has already awoken and been enabled, so this writes onDisable at f0. Its start
    // stays pending through frames 1 to 3 and runs in frame 4, once the object is active again.
    r.gameObject().setActive(false);
    frames(3);
    EXPECT_FALSE(r.started());
    r.gameObject().setActive(true);
    frames(1);
    EXPECT_THAT(journal.lines(), ElementsAre("f0 a.awake", "f0 a.onEnable", "f0 a.onDisable", "f3 a.onEnable",
                                             "f4 a.start", "f4 a.update", "f4 a.lateUpdate"));
}

TEST_F(LifecycleTest, ACopyMadeInAwakeAwakesAtOnceAndTheRestOfTheBatchAfter) {
    GameObject& prefab = world.createTemplate("copy");
    prefab.addComponent<Recorder>(journal);
    {
        engine::AwakeBatch batch(world);
        recorded("a").on("awake", [&](Recorder&) {
            world.instantiate(prefab);
            // Written after `instantiate` returns, so whatever ran inside that call stands between
            // "a.awake" and "a.awakeDone". Only the copy's two lines may be there.
            journal.record("a", "awakeDone");
        });
        recorded("b");
        recorded("c");
    }
    EXPECT_THAT(journal.lines(), ElementsAre("f0 a.awake", "f0 copy.awake", "f0 copy.onEnable", "f0 a.awakeDone",
                                             "f0 a.onEnable", "f0 b.awake", "f0 b.onEnable", "f0 c.awake",
                                             "f0 c.onEnable"))
        << "b and c must not awake inside a's awake";
}

}  // namespace
