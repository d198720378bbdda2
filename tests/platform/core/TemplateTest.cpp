// Templates: stored outside the scene and never called; copies made with instantiate() carry
// the tree, the transforms and clones of the cloneable components, and awake once the whole
// copy exists.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "WorldFixture.hpp"
#include "platform/core/Ref.hpp"

namespace {

using core_test::Recorder;
using core_test::WorldFixture;
using engine::GameObject;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

/// A component without a clone(): copies go without it.
class Plain : public engine::Component {};

class TemplateTest : public WorldFixture {
protected:
    // obstacle (tag "Obstacle", at (1,2,3), scale 2) with a Recorder (order 5) and a Plain,
    //   body with a Recorder
    //   spare (inactive) with a Recorder
    TemplateTest() : prefab(world.createTemplate("obstacle")) {
        prefab.setTag("Obstacle");
        prefab.transform().setLocalPosition({1, 2, 3});
        prefab.transform().setLocalScale(glm::vec3(2));
        // The order of 5 differs from the body's, which is left at its default, so the tests can
        // tell ordering by this value from ordering by tree position.
        prefab.addComponent<Recorder>(journal).order = 5;
        prefab.addComponent<Plain>();
        // Creating an object under a template makes it part of the template, so it gets no calls
        // and is not found by name in the scene.
        GameObject& body = world.createObject("body", &prefab);
        body.transform().setLocalPosition({0, 1, 0});
        body.addComponent<Recorder>(journal);
        GameObject& spare = world.createObject("spare", &prefab);
        spare.addComponent<Recorder>(journal);
        spare.setActive(false);
    }

    // The world owns the template and ignores destroy() on it, so this reference stays valid
    // throughout a test. The world sits in the base class and is therefore constructed before this
    // member is bound.
    GameObject& prefab;
};

TEST_F(TemplateTest, TemplatesAreOutsideTheSceneAndNeverCalled) {
    frames(3);
    EXPECT_THAT(journal.lines(), IsEmpty());
    EXPECT_TRUE(prefab.isTemplate());
    EXPECT_TRUE(prefab.child(0).isTemplate());
    EXPECT_FALSE(prefab.activeInHierarchy());
    EXPECT_TRUE(world.roots().empty());
    EXPECT_EQ(world.find("obstacle"), nullptr);
    EXPECT_EQ(world.find("body"), nullptr);
    // A template survives scene loads.
    world.scenes().add("Any", [](engine::World&, std::string_view) { return engine::SceneResult{}; });
    ASSERT_TRUE(world.loadSceneNow("Any"));
    EXPECT_TRUE(engine::Ref<GameObject>(&prefab));
    // Setting the active flag is allowed but has no effect on activeInHierarchy(), which stays
    // false for a template.
    prefab.setActive(true);
    EXPECT_FALSE(prefab.activeInHierarchy()) << "a template never becomes active";
}

TEST_F(TemplateTest, CopyCarriesTreeTransformsAndClonedComponents) {
    GameObject& parent = world.createObject("parent");
    parent.transform().setLocalPosition({10, 0, 0});
    GameObject& copy = world.instantiate(prefab, &parent);

    EXPECT_FALSE(copy.isTemplate());
    EXPECT_EQ(copy.parent(), &parent);
    EXPECT_EQ(copy.name(), "obstacle");
    EXPECT_EQ(copy.tag(), "Obstacle");
    EXPECT_EQ(copy.transform().localPosition(), glm::vec3(1, 2, 3));
    // The parent has no turn or scale, so the offsets simply add: (10,0,0) + (1,2,3) = (11,2,3).
    EXPECT_EQ(copy.transform().position(), glm::vec3(11, 2, 3));
    ASSERT_EQ(copy.childCount(), 2u);
    EXPECT_EQ(copy.child(0).name(), "body");
    // The body's local (0,1,0) is doubled by the copy's scale to (0,2,0), then added to (11,2,3),
    // giving (11,4,3).
    EXPECT_EQ(copy.child(0).transform().position(), glm::vec3(11, 4, 3));
    EXPECT_FALSE(copy.child(1).activeSelf());

    ASSERT_EQ(copy.components().size(), 1u) << "the uncloneable component is left out";
    ASSERT_NE(copy.getComponent<Recorder>(), nullptr);
    EXPECT_EQ(copy.getComponent<Recorder>()->order, 5);
    EXPECT_NE(copy.getComponent<Recorder>(), prefab.getComponent<Recorder>());
    // Outside a scene build, instantiate() awakes the copy before it returns, hence f0 with no
    // frame run. The parent is awakened and enabled before its child.
    EXPECT_THAT(journal.lines(), ElementsAre("f0 obstacle.awake", "f0 obstacle.onEnable", "f0 body.awake",
                                             "f0 body.onEnable"))
        << "the inactive child's copy waits to awake";

    frames(1);
    copy.child(1).setActive(true);
    EXPECT_THAT(journal.of("spare"), ElementsAre("f1 spare.awake", "f1 spare.onEnable"));
    // The body starts before its parent because start follows the order value, and the obstacle's
    // clone carries 5. The spare has no start yet, since it was activated after frame 1 had ended.
    EXPECT_THAT(journal.only("start"), ElementsAre("f1 body.start", "f1 obstacle.start"));
}

TEST_F(TemplateTest, CopiesAwakeOnceTheWholeCopyExistsAndPlaced) {
    int bodiesSeen = -1;
    glm::vec3 placedAt(0.0f);
    // The callback is set on the template's recorder, which is never called itself; the clone
    // carries it along, so `self` is the copy's recorder. The initial -1 cannot be a real count,
    // so a 2 also proves that awake ran.
    prefab.getComponent<Recorder>()->on("awake", [&](Recorder& self) {
        bodiesSeen = static_cast<int>(self.gameObject().getComponentsInChildren<Recorder>().size());
        placedAt = self.transform().position();
    });
    // The position given here replaces the template's own (1,2,3) instead of adding to it, and
    // must be applied before awake.
    world.instantiate(prefab, glm::vec3(0, 0, 50), glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    EXPECT_EQ(bodiesSeen, 2) << "its own and the body's, not the inactive spare's";
    EXPECT_EQ(placedAt, glm::vec3(0, 0, 50)) << "awake sees the copy where it was placed";
}

TEST_F(TemplateTest, CopyingASceneObjectGivesAFreshBehaviour) {
    GameObject& live = world.createObject("live");
    Recorder& original = live.addComponent<Recorder>(journal);
    original.order = 2;
    // Starts the original in frame 1, so that the copy is made from a behaviour already under way;
    // its order is carried over but its started state is not.
    frames(1);
    ASSERT_TRUE(original.started());
    GameObject& copy = world.instantiate(live);
    EXPECT_FALSE(copy.getComponent<Recorder>()->started());
    EXPECT_EQ(copy.getComponent<Recorder>()->order, 2);
    journal.clear();
    frames(1);
    // The copy is named "live" too. The original had its start in frame 1, so this single line
    // belongs to the copy, while the two update lines come from both.
    EXPECT_THAT(journal.only("start"), ElementsAre("f2 live.start"));
    EXPECT_EQ(journal.only("update").size(), 2u);
}

TEST_F(TemplateTest, ChangingACopyLeavesTheTemplateAlone) {
    GameObject& copy = world.instantiate(prefab);
    copy.transform().setLocalPosition({9, 9, 9});
    copy.setTag("Changed");
    world.destroy(copy.child(0));
    // A frame is run before the checks so that a removal carried out late in the frame would also
    // show up in the template.
    frames(1);
    EXPECT_EQ(prefab.transform().localPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(prefab.tag(), "Obstacle");
    EXPECT_EQ(prefab.childCount(), 2u);
    // A destroy() aimed at a template is ignored; templates go only with their world.
    world.destroy(prefab);
    frames(1);
    EXPECT_TRUE(engine::Ref<GameObject>(&prefab));
}

TEST_F(TemplateTest, ASceneObjectCanBeCopiedUnderItself) {
    GameObject& tree = world.createObject("tree");
    world.createObject("branch", &tree);
    // The copy becomes a child of its own source, so the source's children must be settled before
    // it is attached; otherwise the copy would have to contain itself.
    GameObject& copy = world.instantiate(tree, &tree);
    ASSERT_EQ(tree.childCount(), 2u);
    // The copy is added after the existing branch, so it is child 1.
    EXPECT_EQ(&tree.child(1), &copy);
    ASSERT_EQ(copy.childCount(), 1u) << "the copy holds what the tree held before it was made";
    EXPECT_EQ(copy.child(0).name(), "branch");
}

}  // namespace
