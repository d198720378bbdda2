// Named messages: sendMessage reaches the answering components of one object;
// broadcastMessage reaches the object and its active descendants.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WorldFixture.hpp"

namespace {

using core_test::WorldFixture;
using engine::GameObject;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Collects one "object:message" entry for each answer, in the order the answers came. Listeners
// register a handler when they awake, and the handlers append here when a test sends or broadcasts
// a message. The list is shared by all tests in this group, so the fixture empties it before each
// one.
std::vector<std::string> heard;

/// Answers one message name, registered in awake() so copies answer too.
class Listener : public engine::Cloneable<Listener, engine::Behaviour> {
public:
    explicit Listener(std::string message) : message_(std::move(message)) {}

protected:
    void awake() override {
        // The handler captures `this`, so each listener has to register its own. A copy does so in
        // its own awake and reports its own object's name.
        answer(message_, [this] { heard.push_back(gameObject().name() + ":" + message_); });
    }

private:
    std::string message_;
};

class MessageTest : public WorldFixture {
protected:
    MessageTest() { heard.clear(); }
};

TEST_F(MessageTest, SendMessageReachesEveryAnsweringComponentOfTheObjectOnly) {
    GameObject& o = world.createObject("o");
    o.addComponent<Listener>("Explode");
    o.addComponent<Listener>("Explode");
    o.addComponent<Listener>("Collect");
    world.createObject("child", &o).addComponent<Listener>("Explode");

    EXPECT_TRUE(o.sendMessage("Explode"));
    EXPECT_THAT(heard, ElementsAre("o:Explode", "o:Explode"));
    // The return value tells whether anything answered. It is false both for a name nobody
    // registered and for an object without listeners.
    EXPECT_FALSE(o.sendMessage("Nothing"));
    EXPECT_FALSE(world.createObject("deaf").sendMessage("Explode"));
}

TEST_F(MessageTest, BroadcastReachesTheObjectAndItsActiveDescendants) {
    GameObject& root = world.createObject("root");
    root.addComponent<Listener>("Reset");
    GameObject& on = world.createObject("on", &root);
    on.addComponent<Listener>("Reset");
    world.createObject("deep", &on).addComponent<Listener>("Reset");
    GameObject& off = world.createObject("off", &root);
    off.addComponent<Listener>("Reset");
    world.createObject("underOff", &off).addComponent<Listener>("Reset");
    // Switched off only after both listeners below it awoke and registered, so their silence comes
    // from the broadcast skipping the inactive branch. `underOff` is skipped although its own flag
    // is still on.
    off.setActive(false);

    root.broadcastMessage("Reset");
    EXPECT_THAT(heard, ElementsAre("root:Reset", "on:Reset", "deep:Reset"));
    heard.clear();
    on.setActive(false);
    root.broadcastMessage("Reset");
    EXPECT_THAT(heard, ElementsAre("root:Reset"));
}

TEST_F(MessageTest, ComponentsOnTheirWayOutAndTemplatesDoNotAnswer) {
    GameObject& o = world.createObject("o");
    engine::Component& leaving = o.addComponent<Listener>("Hit");
    // The component stops answering at once, before a frame has run to remove it.
    world.destroy(leaving);
    EXPECT_FALSE(o.sendMessage("Hit"));

    GameObject& prefab = world.createTemplate("prefab");
    prefab.addComponent<Listener>("Hit");
    EXPECT_FALSE(prefab.sendMessage("Hit")) << "a template never awoke, so it never registered";
    GameObject& copy = world.instantiate(prefab);
    EXPECT_TRUE(copy.sendMessage("Hit")) << "the copy awoke and answers";
    // The copy keeps the template's name, and this single entry is its answer. The two failed
    // sends above added nothing.
    EXPECT_THAT(heard, ElementsAre("prefab:Hit"));
}

}  // namespace
