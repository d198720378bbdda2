// Trigger contacts: reported once per new touch to both sides (trigger first), again after
// separating and touching again; between triggers and bodies only; never delivered to an
// inactive or destroyed receiver, even when an earlier handler in the same step made it so;
// and a body asleep for a long time still sees a trigger that moves onto it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PhysicsFixture.hpp"
#include "TriggerLog.hpp"

namespace {

using physics_test::PhysicsFixture;
using physics_test::TriggerLog;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// Places a body and a trigger apart, moves one onto the other, runs frames and compares the
// recorded lines. Every TriggerLog writes to the one shared list in delivery order, so an ordered
// match also checks that the trigger hears before the body. A move takes effect only when a frame
// runs, so the frames between moves decide which touches physics gets to see. The handler tests go
// further and change or destroy objects from inside a delivery, then check which of the remaining
// reports still arrive.
class TriggerTest : public PhysicsFixture {
protected:
    /// A body resting on a road at the origin, logging what it touches.
    engine::GameObject& restingBody() {
        road(physics_test::quadRoad(10.0f));
        // A unit box centred at 0.5 has its underside exactly on the road, so it starts at rest
        // instead of falling into place.
        engine::GameObject& body = bodyBox("body", {0.0f, 0.5f, 0.0f});
        body.addComponent<TriggerLog>(lines);
        return body;
    }
    /// A trigger parked away from the body, logging what touches it.
    engine::GameObject& parkedTrigger(const std::string& name, std::function<void(engine::Collider&)> then = {}) {
        // The trigger's near face is at x = 4.5 and the resting body's side at 0.5, so they stay
        // clear until a test moves one.
        engine::GameObject& t = triggerBox(name, {5.0f, 0.5f, 0.0f});
        t.addComponent<TriggerLog>(lines, std::move(then));
        return t;
    }

    std::vector<std::string> lines;
};

TEST_F(TriggerTest, ReportedOncePerTouchAndAgainAfterSeparating) {
    restingBody();
    engine::GameObject& gate = parkedTrigger("gate");
    frames(5);
    // The body has been touching the road all along, so this also shows that contact between
    // solids writes no line.
    EXPECT_THAT(lines, IsEmpty());

    gate.transform().setPosition({0.3f, 0.5f, 0.0f});
    // The boxes overlap for all 30 frames, and a lasting touch must add nothing after its first
    // report.
    frames(30);
    EXPECT_THAT(lines, ElementsAre("gate<-body", "body<-gate")) << "once, both sides, trigger first";

    gate.transform().setPosition({5.0f, 0.5f, 0.0f});
    // Physics has to see the two apart. Without these frames the trigger would go from one
    // overlapping place to another and the touch would never have ended.
    frames(5);
    gate.transform().setPosition({-0.3f, 0.5f, 0.0f});
    frames(5);
    EXPECT_THAT(lines, ElementsAre("gate<-body", "body<-gate", "gate<-body", "body<-gate"));
}

TEST_F(TriggerTest, ABodyMovingIntoATriggerIsReportedInTheFrameItTouches) {
    engine::GameObject& body = bodyBox("body", {0.0f, 0.0f, 0.0f}, glm::vec3(1.0f), {.useGravity = false});
    body.addComponent<TriggerLog>(lines);
    body.getComponent<engine::Rigidbody>()->setVelocity({6.0f, 0.0f, 0.0f});
    parkedTrigger("gate");  // faces at x = 4.5; the body's front reaches it after 4/6 s
    // At 6 m/s the body's front goes from 0.5 to 4.1, short of the face at 4.5; the further 0.1 s
    // takes it to 4.7.
    run(0.6f);
    EXPECT_THAT(lines, IsEmpty());
    run(0.1f);
    EXPECT_THAT(lines, ElementsAre("gate<-body", "body<-gate"));
}

// One pairing of a parked trigger with another object. otherKinematic counts only when
// otherHasBody is set, since no Rigidbody is added otherwise.
struct PairCase {
    const char* name;
    bool otherIsTrigger;
    bool otherHasBody;
    bool otherKinematic;
    bool reported;
    friend void PrintTo(const PairCase& c, std::ostream* os) { *os << c.name; }
};

class TriggerPairTest : public TriggerTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(TriggerPairTest, OnlyBodiesTouchTriggers) {
    const PairCase& c = GetParam();
    engine::GameObject& other = world.createObject("other");
    other.addComponent<engine::BoxCollider>(glm::vec3(1.0f), engine::ColliderSettings{.isTrigger = c.otherIsTrigger});
    if (c.otherHasBody) {
        other.addComponent<engine::Rigidbody>(engine::RigidbodySettings{.useGravity = false, .isKinematic = c.otherKinematic});
    }
    other.addComponent<TriggerLog>(lines);
    engine::GameObject& gate = parkedTrigger("gate");
    frames(2);
    // The gate now spans x = 0 to 1 and the other box -0.5 to 0.5, so the shapes overlap in every
    // case and only the kind of object decides the result.
    gate.transform().setPosition({0.5f, 0.0f, 0.0f});
    frames(5);
    if (c.reported) {
        EXPECT_THAT(lines, ElementsAre("gate<-other", "other<-gate"));
    } else {
        EXPECT_THAT(lines, IsEmpty());
    }
}

// The two silent cases have no Rigidbody on either side. A kinematic body is enough for a report,
// even though physics does not move it.
INSTANTIATE_TEST_SUITE_P(Pairs, TriggerPairTest,
                         ::testing::Values(PairCase{"DynamicBody", false, true, false, true},
                                           PairCase{"KinematicBody", false, true, true, true},
                                           PairCase{"StaticSolid", false, false, false, false},
                                           PairCase{"AnotherTrigger", true, false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TriggerTest, TriggerTouchingTheRoadReportsNothing) {
    restingBody();
    // Centred at road height, so the road's surface cuts through the middle of the trigger, well
    // away from the resting body.
    engine::GameObject& onRoad = triggerBox("onRoad", {5.0f, 0.0f, 0.0f});
    onRoad.addComponent<TriggerLog>(lines);
    frames(10);
    EXPECT_THAT(lines, IsEmpty());
}

TEST_F(TriggerTest, NothingReachesAnInactiveObject) {
    engine::GameObject& body = restingBody();
    engine::GameObject& gate = parkedTrigger("gate");
    gate.setActive(false);
    // Moved onto the body while inactive, so the overlap already exists when the gate becomes
    // active later.
    gate.transform().setPosition({0.0f, 0.5f, 0.0f});
    frames(10);
    EXPECT_THAT(lines, IsEmpty()) << "an inactive object has no collider in the world";

    // No frame runs between these two calls, so no step sees both objects active.
    body.setActive(false);
    gate.setActive(true);
    frames(10);
    EXPECT_THAT(lines, IsEmpty());

    // Neither object moves here; the body's return alone makes the touch.
    body.setActive(true);
    frames(2);
    EXPECT_THAT(lines, ElementsAre("gate<-body", "body<-gate")) << "coming back is a new touch";
}

TEST_F(TriggerTest, DisabledBehavioursAreSkippedAndOthersOnTheObjectStillHear) {
    engine::GameObject& body = restingBody();
    body.addComponent<TriggerLog>(lines);
    // It doesn't matter which of the two logs is found, because both would write the same line.
    body.getComponent<TriggerLog>()->setEnabled(false);
    engine::GameObject& gate = parkedTrigger("gate");
    gate.transform().setPosition({0.0f, 0.5f, 0.0f});
    frames(2);
    EXPECT_THAT(lines, ElementsAre("gate<-body", "body<-gate")) << "one body line: only the enabled log";
}

struct HandlerCase {
    const char* name;
    void (*act)(engine::GameObject& body);
    friend void PrintTo(const HandlerCase& c, std::ostream* os) { *os << c.name; }
};

class TriggerHandlerTest : public TriggerTest, public ::testing::WithParamInterface<HandlerCase> {};

TEST_P(TriggerHandlerTest, ReceiverMadeUnfitByAnEarlierHandlerInTheSameStepHearsNothing) {
    // Two triggers reach the body in the same sub-step; whichever is delivered first acts on
    // the body before any report reaches the body itself.
    restingBody();
    // A plain function pointer, copied into the lambda below; the table's lambdas capture nothing
    // and so convert to it.
    const auto act = GetParam().act;
    bool acted = false;
    // Each trigger gets its own copy of this handler, but the flag is captured by reference, so
    // the body is acted on once in total. TriggerLog records before it calls the handler, so the
    // acting trigger's own line is already in the list.
    const auto actOnce = [&acted, act](engine::Collider& other) {
        if (!acted) act(other.gameObject());
        acted = true;
    };
    engine::GameObject& first = parkedTrigger("first", actOnce);
    engine::GameObject& second = parkedTrigger("second", actOnce);
    first.transform().setPosition({0.4f, 0.5f, 0.0f});
    // The triggers span x = -0.1 to 0.9 and -0.9 to 0.1, so both overlap the body and both touches
    // are new in the single frame that follows.
    second.transform().setPosition({-0.4f, 0.5f, 0.0f});
    frames(1);
    // Which trigger is delivered first is left open, hence the unordered match.
    EXPECT_THAT(lines, UnorderedElementsAre("first<-body", "second<-body"))
        << "both triggers still hear the body; the body hears neither";
    frames(5);
    // Further frames must neither deliver the dropped reports late nor repeat the two that
    // arrived.
    EXPECT_EQ(lines.size(), 2u);
}

// The cases make the body unfit in different ways: the whole object goes, it turns inactive, only
// its collider is switched off, or only the listening behaviour is destroyed while body and
// collider stay.
INSTANTIATE_TEST_SUITE_P(
    Handlers, TriggerHandlerTest,
    ::testing::Values(HandlerCase{"Destroyed", [](engine::GameObject& o) { o.world().destroy(o); }},
                      HandlerCase{"Deactivated", [](engine::GameObject& o) { o.setActive(false); }},
                      HandlerCase{"ColliderDisabled",
                                  [](engine::GameObject& o) { o.getComponent<engine::BoxCollider>()->setEnabled(false); }},
                      HandlerCase{"BehaviourDestroyed",
                                  [](engine::GameObject& o) { o.world().destroy(*o.getComponent<TriggerLog>()); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TriggerTest, HandlerDestroyingItsOwnObjectStopsLaterReportsToIt) {
    restingBody();
    // The handler finds the gate by name because the reference is still being initialised when the
    // lambda is created.
    engine::GameObject& gate = parkedTrigger("gate", [this](engine::Collider&) { world.destroy(*world.find("gate")); });
    // It would write the same "gate<-body" line, so a report reaching it after the destruction
    // would show up as a duplicate.
    gate.addComponent<TriggerLog>(lines);  // a second behaviour on the same object
    gate.transform().setPosition({0.0f, 0.5f, 0.0f});
    frames(1);
    EXPECT_THAT(lines, ElementsAre("gate<-body", "body<-gate"))
        << "the gate's second behaviour is skipped; the body still hears the gate it touched";
    frames(3);
    EXPECT_EQ(world.find("gate"), nullptr);
    EXPECT_THAT(lines, ElementsAre("gate<-body", "body<-gate"));
}

TEST_F(TriggerTest, BodyAsleepForLongStillSeesATriggerMovingOntoIt) {
    engine::GameObject& body = restingBody();
    engine::GameObject& gate = parkedTrigger("gate");
    run(10.0f);
    // Stops the test if the body is awake, since the rest would then prove nothing about sleeping
    // bodies.
    ASSERT_TRUE(body.getComponent<engine::Rigidbody>()->isSleeping());

    // The gate's underside comes to y = 0.4, below the body's top at 1.0. Only the gate moves, and
    // one frame must be enough to report the touch.
    gate.transform().setPosition({0.0f, 0.9f, 0.0f});
    frames(1);
    EXPECT_THAT(lines, ElementsAre("gate<-body", "body<-gate"));
}

}  // namespace
