// The object tree: ordered children, reparenting, the active flag down the tree, child paths
// and component lookups on one object.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WorldFixture.hpp"

namespace {

using core_test::Recorder;
using core_test::WorldFixture;
using engine::GameObject;

// Builds small object trees and checks how they answer after each change: order and sibling
// indices, active state, path search, component lookup, keeping and tags. The helpers childNames
// and rootNames flatten one level into a list of names, so a single comparison covers both
// membership and order. Changes to the tree take effect at once, and all these tests work without
// running a frame.
std::vector<std::string> childNames(const GameObject& parent) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < parent.childCount(); ++i) out.push_back(parent.child(i).name());
    return out;
}

std::vector<std::string> rootNames(const engine::World& world) {
    std::vector<std::string> out;
    for (const auto& root : world.roots()) out.push_back(root->name());
    return out;
}

class GameObjectTest : public WorldFixture {};

TEST_F(GameObjectTest, ChildIndexIsCreationOrderAndReparentingAppends) {
    GameObject& a = world.createObject("a");
    GameObject& b = world.createObject("b");
    for (const char* name : {"c0", "c1", "c2"}) world.createObject(name, &a);
    EXPECT_EQ(childNames(a), (std::vector<std::string>{"c0", "c1", "c2"}));
    EXPECT_EQ(a.child(2).siblingIndex(), 2u);
    EXPECT_EQ(a.childOrNull(3), nullptr);

    // Taking c1 out of the middle moves c2 from index 2 to 1. The reference stays good because
    // reparenting moves the object's place in the tree, not the object itself.
    GameObject& c1 = a.child(1);
    c1.setParent(&b);
    EXPECT_EQ(childNames(a), (std::vector<std::string>{"c0", "c2"}));
    EXPECT_EQ(a.child(1).siblingIndex(), 1u);
    EXPECT_EQ(c1.parent(), &b);

    // A null parent makes c0 a root, appended after a and b at index 2.
    a.child(0).setParent(nullptr);
    EXPECT_EQ(rootNames(world), (std::vector<std::string>{"a", "b", "c0"}));
    EXPECT_EQ(world.roots()[2]->siblingIndex(), 2u);
    // The first root is a. Moving it under b closes the gap among the roots and puts it after c1,
    // not back in creation order.
    world.roots()[0]->setParent(&b);
    EXPECT_EQ(rootNames(world), (std::vector<std::string>{"b", "c0"}));
    EXPECT_EQ(childNames(b), (std::vector<std::string>{"c1", "a"}));
}

TEST_F(GameObjectTest, ActiveFlagGoesDownTheTreeButKeepsEachOwnFlag) {
    GameObject& root = world.createObject("root");
    GameObject& mid = world.createObject("mid", &root);
    GameObject& leaf = world.createObject("leaf", &mid);
    GameObject& off = world.createObject("off", &mid);
    off.setActive(false);

    // An object is active in the hierarchy only if its own flag and those of its ancestors are
    // set. Here leaf keeps its own flag while root's turns it off.
    root.setActive(false);
    EXPECT_FALSE(leaf.activeInHierarchy());
    EXPECT_TRUE(leaf.activeSelf());
    EXPECT_FALSE(root.activeInHierarchy());

    root.setActive(true);
    EXPECT_TRUE(leaf.activeInHierarchy());
    EXPECT_FALSE(off.activeInHierarchy()) << "a child switched off itself stays off";

    // Moving under an inactive parent switches off; moving out switches back on.
    leaf.setParent(&off);
    // The leaf's own flag is untouched by the move, which is why going back under root is enough
    // to switch it on again.
    EXPECT_FALSE(leaf.activeInHierarchy());
    leaf.setParent(&root);
    EXPECT_TRUE(leaf.activeInHierarchy());
    // A child made under an inactive parent starts inactive in the hierarchy.
    EXPECT_FALSE(world.createObject("late", &off).activeInHierarchy());
}

TEST_F(GameObjectTest, FindChildFollowsPathsOfNames) {
    GameObject& ui = world.createObject("UI");
    GameObject& panel = world.createObject("Panel", &ui);
    GameObject& button = world.createObject("Button", &panel);
    // Sibling names may repeat, so this second Panel is reached by index on the next line.
    world.createObject("Panel", &ui);
    GameObject& label = world.createObject("Label", &ui.child(1));

    // With two matches, the first in child order wins.
    EXPECT_EQ(ui.findChild("Panel"), &panel);
    EXPECT_EQ(ui.findChild("Panel/Button"), &button);
    // The first Panel has only a Button, so the search has to go back and try the next child of
    // the same name instead of stopping at the first match.
    EXPECT_EQ(ui.findChild("Panel/Label"), &label) << "the second Panel has the Label";
    EXPECT_EQ(ui.findChild("Button"), nullptr) << "not a direct child";
    EXPECT_EQ(ui.findChild("Panel/Nothing"), nullptr);
    EXPECT_EQ(ui.findChild(""), nullptr);
}

TEST_F(GameObjectTest, ComponentLookupsSkipInactiveChildrenUnlessAsked) {
    GameObject& root = world.createObject("root");
    GameObject& off = world.createObject("off", &root);
    GameObject& on = world.createObject("on", &root);
    // The inactive child comes first in the tree, so a lookup that includes inactive children
    // returns its recorder ahead of the active one.
    Recorder& offRecorder = off.addComponent<Recorder>(journal);
    Recorder& onRecorder = on.addComponent<Recorder>(journal);
    off.setActive(false);

    // This lookup covers the object itself and does not go down to its children.
    EXPECT_EQ(root.getComponent<Recorder>(), nullptr);
    EXPECT_EQ(root.getComponentInChildren<Recorder>(), &onRecorder);
    EXPECT_EQ(root.getComponentInChildren<Recorder>(true), &offRecorder);
    EXPECT_EQ(root.getComponentsInChildren<Recorder>(), (std::vector<Recorder*>{&onRecorder}));
    EXPECT_EQ(root.getComponentsInChildren<Recorder>(true), (std::vector<Recorder*>{&offRecorder, &onRecorder}));
    EXPECT_EQ(root.getComponentInChildren<engine::Behaviour>(), &onRecorder) << "found by base type";

    // A component on its way out is no longer found.
    world.destroy(onRecorder);
    // No frame has run, so the component still exists; the mark alone hides it from lookups.
    EXPECT_EQ(on.getComponent<Recorder>(), nullptr);
}

TEST_F(GameObjectTest, KeepingAChildKeepsItsRoot) {
    GameObject& root = world.createObject("root");
    GameObject& child = world.createObject("child", &root);
    // A request made on a child is passed up, and the flag can be read on the root.
    child.keepAcrossLoads();
    EXPECT_TRUE(root.keptAcrossLoads());
}

TEST_F(GameObjectTest, TagsCompareExactly) {
    GameObject& o = world.createObject("o");
    EXPECT_TRUE(o.compareTag("Untagged"));
    o.setTag("Player");
    EXPECT_TRUE(o.compareTag("Player"));
    // Case counts: a tag that differs only in its first letter does not match.
    EXPECT_FALSE(o.compareTag("player"));
}

}  // namespace
