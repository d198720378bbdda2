// overlapSphere answers with the colliders whose shapes really meet the sphere (narrow
// phase, not bounding boxes), solids and triggers alike with the trigger flag, and never
// colliders that are disabled or on inactive objects; asked for bodies only, with exactly the
// bodies among them. Raycasts find the nearest solid.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PhysicsFixture.hpp"

namespace {

using physics_test::PhysicsFixture;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAreArray;

// One fixed scene is built before each test, and queries are compared with it by object name.
// overlapping() turns each hit into a string with the trigger flag as a suffix, so a wrong flag
// fails just as a wrong name does. The table test asks twice per case, for all targets and for
// bodies only, while the other tests switch or move objects first or cast rays. No frame is run
// here, so the answers must reflect the objects' state at the moment of asking.
class OverlapSphereTest : public PhysicsFixture {
protected:
    // A unit box at the origin, a trigger sphere of radius 0.5 at x = 5, a body box at x = 10
    // and a road at y = -3 under all of them.
    void SetUp() override {
        world.createObject("box").addComponent<engine::BoxCollider>(glm::vec3(1.0f));
        engine::GameObject& ball = world.createObject("ball");
        ball.transform().setPosition({5.0f, 0.0f, 0.0f});
        ball.addComponent<engine::SphereCollider>(0.5f, engine::ColliderSettings{.isTrigger = true});
        bodyBox("body", {10.0f, 0.0f, 0.0f}, glm::vec3(1.0f), {.useGravity = false});
        // road() creates the object and its collider first and the move comes after, so the
        // collider has to follow the transform down to y = -3.
        road(physics_test::quadRoad(20.0f)).transform().setPosition({0.0f, -3.0f, 0.0f});
    }

    /// "name" or "name(trigger)" for each hit.
    std::vector<std::string> overlapping(glm::vec3 centre, float radius,
                                         engine::OverlapTargets targets = engine::OverlapTargets::All) {
        std::vector<std::string> names;
        for (const engine::OverlapHit& hit : physics.overlapSphere(centre, radius, targets)) {
            names.push_back(hit.collider->gameObject().name() + (hit.isTrigger ? "(trigger)" : ""));
        }
        return names;
    }
};

struct OverlapCase {
    const char* name;
    glm::vec3 centre;
    float radius;
    // Names are written as overlapping() gives them, with "(trigger)" where it applies. Their
    // order doesn't matter, but an extra, missing or repeated name fails.
    std::vector<std::string> expected;
    /// What the bodies-only query finds.
    std::vector<std::string> bodies = {};
    // GoogleTest finds this by argument-dependent lookup and prints the case's name in failure
    // messages instead of the struct's raw bytes.
    friend void PrintTo(const OverlapCase& c, std::ostream* os) { *os << c.name; }
};

class OverlapTableTest : public OverlapSphereTest, public ::testing::WithParamInterface<OverlapCase> {};

TEST_P(OverlapTableTest, FindsExactlyTheShapesTheSphereMeets) {
    const OverlapCase& c = GetParam();
    EXPECT_THAT(overlapping(c.centre, c.radius), UnorderedElementsAreArray(c.expected));
    // The bodies list is empty by default, so a case that leaves it out also asserts that the
    // bodies-only query finds nothing there.
    EXPECT_THAT(overlapping(c.centre, c.radius, engine::OverlapTargets::Bodies), UnorderedElementsAreArray(c.bodies));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OverlapTableTest,
    ::testing::Values(OverlapCase{"InsideTheBox", {0.1f, 0.1f, 0.1f}, 0.1f, {"box"}},
                      OverlapCase{"EnclosingTheBox", {0.0f, 0.0f, 0.0f}, 2.5f, {"box"}},
                      OverlapCase{"TouchingAFace", {1.0f, 0.0f, 0.0f}, 0.5f, {"box"}},
                      OverlapCase{"JustOffAFace", {1.02f, 0.0f, 0.0f}, 0.5f, {}},
                      // The sphere's bounding box meets the box's, the shapes don't.
                      OverlapCase{"NearACornerOnly", {0.85f, 0.85f, 0.85f}, 0.5f, {}},
                      OverlapCase{"TriggerSphere", {5.8f, 0.0f, 0.0f}, 0.4f, {"ball(trigger)"}},
                      OverlapCase{"NearTheTriggerOnly", {5.6f, 0.6f, 0.0f}, 0.3f, {}},
                      OverlapCase{"DynamicBody", {10.0f, 0.0f, 0.7f}, 0.3f, {"body"}, {"body"}},
                      OverlapCase{"TouchingTheBodysFace", {11.0f, 0.0f, 0.0f}, 0.5f, {"body"}, {"body"}},
                      OverlapCase{"JustOffTheBodysFace", {11.02f, 0.0f, 0.0f}, 0.5f, {}, {}},
                      OverlapCase{"NearTheBodysCornerOnly", {10.85f, 0.85f, 0.85f}, 0.5f, {}, {}},
                      OverlapCase{"EverythingAtOnce", {5.0f, -1.0f, 0.0f}, 6.0f, {"box", "ball(trigger)", "body", "road"}, {"body"}},
                      OverlapCase{"RoadSurface", {2.0f, -2.6f, 2.0f}, 0.5f, {"road"}},
                      OverlapCase{"AboveTheRoad", {2.0f, -2.4f, 2.0f}, 0.5f, {}},
                      OverlapCase{"BoxAndTriggerAtOnce", {2.5f, 0.0f, 0.0f}, 2.1f, {"box", "ball(trigger)"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OverlapSphereTest, DisabledAndInactiveCollidersAreNotFoundAndComeBack) {
    engine::GameObject& box = *world.find("box");
    box.getComponent<engine::BoxCollider>()->setEnabled(false);
    EXPECT_THAT(overlapping({0.0f, 0.0f, 0.0f}, 0.2f), IsEmpty());
    // The collider is enabled again before the object is deactivated, so each of the two switches
    // is shown to hide the box by itself.
    box.getComponent<engine::BoxCollider>()->setEnabled(true);
    box.setActive(false);
    EXPECT_THAT(overlapping({0.0f, 0.0f, 0.0f}, 0.2f), IsEmpty());
    box.setActive(true);
    EXPECT_THAT(overlapping({0.0f, 0.0f, 0.0f}, 0.2f), UnorderedElementsAreArray({"box"}));
}

TEST_F(OverlapSphereTest, SeesObjectsMovedSinceTheLastStep) {
    world.find("box")->transform().setPosition({0.0f, 0.0f, 3.0f});
    EXPECT_THAT(overlapping({0.0f, 0.0f, 3.0f}, 0.2f), UnorderedElementsAreArray({"box"}));
    // The old place is checked too, so a body that was copied to the new place or left behind
    // would be noticed.
    EXPECT_THAT(overlapping({0.0f, 0.0f, 0.0f}, 0.2f), IsEmpty());
}

TEST_F(OverlapSphereTest, RaycastHitsTheNearestSolidAndSkipsTriggersUnlessAsked) {
    auto hit = physics.raycast({5.0f, 0.0f, -5.0f}, {0.0f, 0.0f, 1.0f}, 20.0f);
    EXPECT_FALSE(hit.has_value()) << "only the trigger ball lies on this ray";
    hit = physics.raycast({5.0f, 0.0f, -5.0f}, {0.0f, 0.0f, 1.0f}, 20.0f, /*hitTriggers=*/true);
    // ASSERT ends the test here if there is no hit, before the empty optional is dereferenced
    // below.
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->gameObject().name(), "ball");
    // The ray starts at z = -5 and the ball's near side is at z = -0.5, so the distance is 4.5.
    EXPECT_NEAR(hit->distance, 4.5f, 0.01f);

    // The direction has length 2 on purpose of the check: the hit must still be on the box's near
    // face at x = -0.5, with the normal pointing back at the ray's start.
    hit = physics.raycast({-4.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}, 50.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->gameObject().name(), "box");
    EXPECT_NEAR(hit->point.x, -0.5f, 0.01f);
    EXPECT_NEAR(hit->normal.x, -1.0f, 0.01f);
    // The face is 3.5 from the start, so a ray of length 3 ends before it.
    EXPECT_FALSE(physics.raycast({-4.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 3.0f).has_value()) << "too short";
}

}  // namespace
