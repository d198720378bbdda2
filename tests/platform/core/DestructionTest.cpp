// Deferred destruction: marked objects stay until the end of the frame, then go children
// first, each component getting onDisable then onDestroy; destroying from update or from
// onDestroy, and destroying one component alone.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "WorldFixture.hpp"
#include "platform/core/Ref.hpp"

namespace {

using core_test::Recorder;
using core_test::WorldFixture;
using engine::GameObject;
using engine::Ref;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Marks objects and components with World::destroy, runs frames, and compares the journal with the
// expected calls. Each journal line holds the frame number, the recorder's name and the call, so
// one list checks both order and timing. Marking alone removes nothing: the tests must run a frame
// before they look at the tree again. Clearing the journal after the first frame drops the awake
// and start lines that a test is not about.
class DestructionTest : public WorldFixture {};

TEST_F(DestructionTest, RemovedAtTheEndOfTheFrameChildrenFirst) {
    Recorder& parent = recorded("parent");
    Recorder& child = recorded("child", &parent.gameObject());
    recorded("grandchild", &child.gameObject());
    recorded("sibling", &parent.gameObject());
    // The killer is created last, so its update runs after the others have updated in frame 2. The
    // marked tree must still get its lateUpdate in that frame.
    recorded("killer").on("update", [&](Recorder&) {
        if (world.time().frameCount() == 2) world.destroy(parent.gameObject());
    });
    frames(1);
    journal.clear();
    frames(1);
    // Removal goes depth first with siblings in order: grandchild, child, sibling, then parent.
    // Each object finishes onDisable and onDestroy before the next one begins.
    EXPECT_THAT(journal.lines(),
                ElementsAre("f2 parent.update", "f2 child.update", "f2 grandchild.update", "f2 sibling.update",
                            "f2 killer.update", "f2 parent.lateUpdate", "f2 child.lateUpdate",
                            "f2 grandchild.lateUpdate", "f2 sibling.lateUpdate", "f2 killer.lateUpdate",
                            "f2 grandchild.onDisable", "f2 grandchild.onDestroy", "f2 child.onDisable",
                            "f2 child.onDestroy", "f2 sibling.onDisable", "f2 sibling.onDestroy",
                            "f2 parent.onDisable", "f2 parent.onDestroy"));
    EXPECT_EQ(world.find("parent"), nullptr);
    ASSERT_EQ(world.roots().size(), 1u);
    journal.clear();
    frames(1);
    EXPECT_THAT(journal.lines(), ElementsAre("f3 killer.update", "f3 killer.lateUpdate"));
}

TEST_F(DestructionTest, RemovingAChildLeavesItsSiblingsInOrder) {
    GameObject& parent = world.createObject("parent");
    for (const char* name : {"a", "b", "c"}) world.createObject(name, &parent);
    world.destroy(parent.child(1));
    // The marked child still counts, since no frame has run yet.
    EXPECT_EQ(parent.childCount(), 3u);
    frames(1);
    ASSERT_EQ(parent.childCount(), 2u);
    EXPECT_EQ(parent.child(0).name(), "a");
    EXPECT_EQ(parent.child(1).name(), "c");
    // Removing b moves c from index 2 to 1, and its stored sibling index has to follow.
    EXPECT_EQ(parent.child(1).siblingIndex(), 1u);
}

TEST_F(DestructionTest, DestroyFromOnDestroyIsRemovedInTheSameFrame) {
    Recorder& second = recorded("second");
    // This marks second while the removal of first is already under way, so the removal must pick
    // up objects added to it as it runs.
    recorded("first").on("onDestroy", [&](Recorder&) { world.destroy(second.gameObject()); });
    // The Ref tests false once its object is gone, which allows a check after the removal where
    // the plain reference would dangle.
    Ref<GameObject> secondRef(&second.gameObject());
    world.destroy(*world.find("first"));
    frames(1);
    EXPECT_FALSE(secondRef);
    EXPECT_THAT(journal.only("onDestroy"), ElementsAre("f1 first.onDestroy", "f1 second.onDestroy"));
}

TEST_F(DestructionTest, DestroyingTwiceOrWithItsParentCallsOnDestroyOnce) {
    Recorder& parent = recorded("parent");
    Recorder& child = recorded("child", &parent.gameObject());
    // The child is marked directly, through its parent, again directly, and lastly through its
    // component. These overlapping requests must still come down to one onDestroy for each
    // recorder.
    world.destroy(child.gameObject());
    world.destroy(parent.gameObject());
    world.destroy(child.gameObject());
    world.destroy(child);
    frames(1);
    EXPECT_THAT(journal.only("onDestroy"), ElementsAre("f1 child.onDestroy", "f1 parent.onDestroy"));
    EXPECT_TRUE(world.roots().empty());
}

TEST_F(DestructionTest, DestroyingOneComponentLeavesTheObjectAndItsOtherComponents) {
    GameObject& o = world.createObject("o");
    // Both recorders sit on one object, so they get their own names to be told apart in the
    // journal.
    Recorder& gone = o.addComponent<Recorder>(journal, "gone");
    o.addComponent<Recorder>(journal, "stays");
    Ref<Recorder> goneRef(&gone);
    frames(1);
    journal.clear();
    world.destroy(gone);
    // The first of these frames shows the marked component still updating before it is removed;
    // the second shows that only the other one goes on.
    frames(2);
    EXPECT_THAT(journal.lines(), ElementsAre("f2 gone.update", "f2 stays.update", "f2 gone.lateUpdate",
                                             "f2 stays.lateUpdate", "f2 gone.onDisable", "f2 gone.onDestroy",
                                             "f3 stays.update", "f3 stays.lateUpdate"));
    EXPECT_FALSE(goneRef);
    ASSERT_EQ(o.components().size(), 1u);
    EXPECT_EQ(o.getComponent<Recorder>()->who(), "stays");
}

TEST_F(DestructionTest, ComponentAndItsObjectDestroyedInOneFrameInEitherOrder) {
    // Both passes share one world whose frame count keeps rising, so the expected line is built
    // from the current count: f1 on the first pass, f2 on the second.
    for (bool componentFirst : {true, false}) {
        journal.clear();
        Recorder& r = recorded("o");
        if (componentFirst) world.destroy(r);
        world.destroy(r.gameObject());
        if (!componentFirst) world.destroy(r);
        frames(1);
        EXPECT_THAT(journal.only("onDestroy"), ElementsAre("f" + std::to_string(world.time().frameCount()) +
                                                           " o.onDestroy"))
            << (componentFirst ? "component first" : "object first");
        EXPECT_TRUE(world.roots().empty());
    }
}

TEST_F(DestructionTest, NeverAwokenComponentsGetNoOnDestroy) {
    GameObject& off = world.createObject("off");
    // Switching the object off before the component is added keeps awake from running, and a
    // component that never awoke is owed no onDestroy.
    off.setActive(false);
    off.addComponent<Recorder>(journal);
    world.destroy(off);
    frames(1);
    EXPECT_THAT(journal.lines(), IsEmpty());
}

TEST_F(DestructionTest, DestroyedInAwakeNeverEnablesOrStarts) {
    {
        // The batch holds awake back until this block ends, which leaves time to attach the awake
        // handler. Without it, awake would run before on() is reached.
        engine::AwakeBatch batch(world);
        recorded("short").on("awake", [&](Recorder& self) { world.destroy(self.gameObject()); });
    }
    frames(2);
    // Awake did run, so onDestroy is due, but the component was never enabled and therefore gets
    // no onDisable.
    EXPECT_THAT(journal.lines(), ElementsAre("f0 short.awake", "f1 short.onDestroy"));
}

TEST(WorldEnd, CallsOnDisableAndOnDestroyOfEverySceneObject) {
    core_test::Journal journal;
    {
        // The inner scope ends the world while the journal, declared outside it, is still alive;
        // the recorders write to it during the world's destruction.
        engine::World world;
        GameObject& kept = world.createObject("kept");
        kept.addComponent<Recorder>(journal);
        kept.keepAcrossLoads();
        world.createObject("plain").addComponent<Recorder>(journal);
        world.createTemplate("template").addComponent<Recorder>(journal);
        world.runFrame(core_test::frameSeconds);
        journal.clear();
    }
    // The order between the two objects is left open. Being kept across loads does not spare an
    // object here, and the template's recorder adds no lines.
    EXPECT_THAT(journal.lines(), ::testing::UnorderedElementsAre("f1 kept.onDisable", "f1 kept.onDestroy",
                                                                 "f1 plain.onDisable", "f1 plain.onDestroy"));
}

}  // namespace
