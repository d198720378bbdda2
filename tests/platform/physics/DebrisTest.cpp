// Shatter debris: the 64 quarter-metre cubes of a shattered 1 m body, with continuous
// collision detection, thrown by an explosion and dropped from 2 m onto a fine triangle-mesh
// road, never fall through it (without CCD some of them do).

#include <gtest/gtest.h>

#include <vector>

#include "PhysicsFixture.hpp"

namespace {

using physics_test::PhysicsFixture;

TEST_F(PhysicsFixture, SixtyFourCcdCubesThrownOntoAFineRoadStayOnItForThreeSeconds) {
    // 0.25 m cells over 40 × 40 m: 51,200 triangles, many seams under every cube.
    road(physics_test::gridRoad(20.0f, 160));
    std::vector<engine::GameObject*> cubes;
    for (int i = 0; i < 64; ++i) {
        const glm::vec3 at(static_cast<float>(i % 4) * 0.4f - 0.6f, 2.0f + static_cast<float>(i / 16) * 0.4f,
                           static_cast<float>((i / 4) % 4) * 0.4f - 0.6f);
        cubes.push_back(&bodyBox("piece" + std::to_string(i), at, glm::vec3(0.25f),
                                 {.mass = 0.05f, .continuousCollision = true}));
    }
    for (auto* cube : cubes) {
        cube->getComponent<engine::Rigidbody>()->addExplosionForce(12.0f, {0.0f, 2.2f, 0.0f}, 3.0f, 0.5f);
    }
    float lowest = 10.0f;
    for (int frame = 0; frame < 180; ++frame) {
        frames(1);
        for (auto* cube : cubes) lowest = std::min(lowest, cube->transform().position().y);
    }
    int onRoad = 0;
    for (auto* cube : cubes) {
        const glm::vec3 p = cube->transform().position();
        ASSERT_LT(std::abs(p.x), 20.0f) << cube->name() << " left the road; make the blast gentler";
        ASSERT_LT(std::abs(p.z), 20.0f) << cube->name() << " left the road; make the blast gentler";
        if (p.y > 0.075f && p.y < 0.4f) ++onRoad;  // lying on the road or on another piece
    }
    // A resting cube's centre is 0.125 m up; landing may sink it a little, never through.
    EXPECT_GT(lowest, 0.075f) << "no cube ever sank into the road";
    EXPECT_EQ(onRoad, 64) << "every cube ends lying on the road";
}

}  // namespace
