// Generation-checked handles: empty once the object is removed, never confused with an object
// that later reuses its slot, and empty in any later world.

#include <gtest/gtest.h>

#include <optional>

#include "WorldFixture.hpp"
#include "platform/core/Ref.hpp"

namespace {

using core_test::Journal;
using core_test::Recorder;
using core_test::WorldFixture;
using engine::GameObject;
using engine::Ref;

// Follows handles through the removal of their object, the reuse of its slot, copying and
// resetting, and the end of a world. Removal happens when a frame finishes, so tests call
// `destroy`, run one frame and only then expect an empty handle. A component's handle empties
// together with its object.
class RefTest : public WorldFixture {};

TEST_F(RefTest, ReadsEmptyOnceTheObjectIsRemoved) {
    GameObject& o = world.createObject("o");
    Recorder& r = o.addComponent<Recorder>(journal);
    Ref<GameObject> object(&o);
    Ref<Recorder> component(&r);
    EXPECT_EQ(object.get(), &o);
    EXPECT_EQ(component.get(), &r);

    world.destroy(o);
    EXPECT_EQ(object.get(), &o) << "still there until the end of the frame";
    frames(1);
    EXPECT_FALSE(object);
    EXPECT_EQ(object.get(), nullptr);
    EXPECT_EQ(component.get(), nullptr);
}

TEST_F(RefTest, NeverResolvesToAnObjectThatReusedTheSlot) {
    Ref<GameObject> old(&world.createObject("old"));
    // Read before the object is destroyed, to compare with the slot of the next object.
    const auto oldIndex = old.id().index;
    world.destroy(*old);
    frames(1);
    GameObject& fresh = world.createObject("fresh");
    // Without reuse of the slot the checks below would prove nothing, so the test stops here if
    // the index differs.
    ASSERT_EQ(fresh.id().index, oldIndex) << "the freed slot is reused";
    EXPECT_EQ(old.get(), nullptr);
    EXPECT_EQ(Ref<GameObject>(&fresh).get(), &fresh);
    EXPECT_FALSE(old == Ref<GameObject>(&fresh));
}

TEST_F(RefTest, EmptyHandlesAndReset) {
    Ref<GameObject> none;
    EXPECT_FALSE(none);
    EXPECT_EQ(Ref<GameObject>(nullptr).get(), nullptr);
    Ref<GameObject> some(&world.createObject("o"));
    // A copied handle is independent: resetting `some` leaves `same` pointing at the object.
    Ref<GameObject> same = some;
    EXPECT_TRUE(same == some);
    some.reset();
    EXPECT_FALSE(some);
    EXPECT_TRUE(some == none);
    EXPECT_TRUE(same);
}

TEST(RefAcrossWorlds, AHandleFromAnEarlierWorldReadsEmpty) {
    Journal journal;
    Ref<GameObject> kept;
    Ref<Recorder> keptComponent;
    engine::ObjectId id{};
    {
        // The first world ends with this block, so the handles are read once with no world alive
        // and again after a second one exists.
        engine::World first;
        first.log().setSink({});
        GameObject& o = first.createObject("o");
        kept = &o;
        keptComponent = &o.addComponent<Recorder>(journal);
        id = o.id();
    }
    EXPECT_EQ(kept.get(), nullptr) << "no world alive";
    engine::World second;
    second.log().setSink({});
    GameObject& o = second.createObject("o");
    Recorder& r = o.addComponent<Recorder>(journal);
    // With equal ids, a lookup by id alone would resolve `kept` to the new object. The handle must
    // also tell the two worlds apart.
    ASSERT_EQ(o.id(), id) << "the new world hands out the same ids";
    EXPECT_EQ(kept.get(), nullptr);
    EXPECT_EQ(keptComponent.get(), nullptr);
    EXPECT_EQ(Ref<Recorder>(&r).get(), &r);
}

}  // namespace
