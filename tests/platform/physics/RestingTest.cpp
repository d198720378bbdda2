// Bodies falling under gravity come to rest on a triangle-mesh road at the height their
// shape, scale and centre offset give, on a flat road and a sloped one.

#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "PhysicsFixture.hpp"

namespace {

using physics_test::PhysicsFixture;

struct RestCase {
    const char* name;
    float slopeDegrees;
    bool sphere;
    glm::vec3 scale;
    glm::vec3 center;
    /// Expected distance from the road plane to the object's origin once at rest.
    float restDistance;
    friend void PrintTo(const RestCase& c, std::ostream* os) { *os << c.name; }
};

class RestingTest : public PhysicsFixture, public ::testing::WithParamInterface<RestCase> {};

TEST_P(RestingTest, FallsAndRestsOnTheRoadAtTheHeightOfItsShape) {
    const RestCase& c = GetParam();
    road(physics_test::quadRoad(10.0f, c.slopeDegrees));
    engine::GameObject& body = world.createObject("body");
    body.transform().setPosition({0.0f, 3.0f, 0.0f});
    body.transform().setLocalScale(c.scale);
    // Lying parallel to the road, so a locked box meets a slope face down.
    body.transform().setRotation(glm::angleAxis(glm::radians(-c.slopeDegrees), glm::vec3(1, 0, 0)));
    if (c.sphere) {
        body.addComponent<engine::SphereCollider>(0.5f, engine::ColliderSettings{.center = c.center});
    } else {
        body.addComponent<engine::BoxCollider>(glm::vec3(1.0f), engine::ColliderSettings{.center = c.center});
    }
    // Rotation locked so a sphere can't roll away and the offset stays along the road's normal.
    body.addComponent<engine::Rigidbody>(engine::RigidbodySettings{.angularFactor = glm::vec3(0.0f)});

    run(0.25f);
    EXPECT_LT(body.transform().position().y, 3.0f - 0.2f) << "gravity pulls it down";
    run(2.75f);

    const float slope = glm::radians(c.slopeDegrees);
    const glm::vec3 normal(0.0f, std::cos(slope), -std::sin(slope));
    const float distance = glm::dot(normal, body.transform().position());
    EXPECT_NEAR(distance, c.restDistance, 0.03f);
    // Resting, or sliding along the slope, never moving into or off the road.
    EXPECT_LT(std::abs(glm::dot(normal, body.getComponent<engine::Rigidbody>()->velocity())), 0.05f);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, RestingTest,
    ::testing::Values(RestCase{"BoxOnFlatRoad", 0.0f, false, glm::vec3(1.0f), glm::vec3(0.0f), 0.5f},
                      RestCase{"BoxOnSlopedRoad", 10.0f, false, glm::vec3(1.0f), glm::vec3(0.0f), 0.5f},
                      RestCase{"SphereOnFlatRoad", 0.0f, true, glm::vec3(1.0f), glm::vec3(0.0f), 0.5f},
                      RestCase{"SphereOnSlopedRoad", 20.0f, true, glm::vec3(1.0f), glm::vec3(0.0f), 0.5f},
                      RestCase{"ScaledBox", 0.0f, false, glm::vec3(2.0f), glm::vec3(0.0f), 1.0f},
                      RestCase{"BoxWithRaisedCentre", 0.0f, false, glm::vec3(1.0f), glm::vec3(0.0f, 0.5f, 0.0f), 0.0f},
                      RestCase{"ScaledCentreOffset", 0.0f, false, glm::vec3(1.0f, 2.0f, 1.0f), glm::vec3(0.0f, 0.5f, 0.0f),
                               0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
