// The two-cube obstacle eases its cubes to their world targets.

#include <gtest/gtest.h>

#include "level/ObstacleThree.hpp"
#include "platform/core/World.hpp"

namespace {

TEST(ObstacleThree, ClosesASixthOfTheGapEachFrameAndSnapsOnLongFrames) {
    engine::World world;
    engine::GameObject& a = world.createObject("A");
    engine::GameObject& b = world.createObject("B");
    // With no gap to close, this cube must stay exactly in place through all 30 frames.
    b.transform().setPosition({-2.5f, 0, 0});  // starts on its target
    auto& mover = world.createObject("Mover").addComponent<quorbel::ObstacleThree>();
    mover.cube1 = &a;
    mover.cube2 = &b;
    world.runFrame(1.0f / 60.0f);
    // The first frame covers 2.5 / 6, about 0.417; after 30 frames about 0.0105 of the gap is
    // left.
    EXPECT_NEAR(a.transform().position().x, 2.5f / 6.0f, 1e-5f);
    for (int i = 1; i < 30; ++i) world.runFrame(1.0f / 60.0f);
    // (5/6)^30 of the starting gap is left.
    EXPECT_NEAR(2.5f - a.transform().position().x, 2.5f * std::pow(5.0f / 6.0f, 30.0f), 1e-4f);
    EXPECT_EQ(b.transform().position(), glm::vec3(-2.5f, 0, 0));
    a.transform().setPosition({0, 9, 9});
    // A rate of 10 per second fits both cases: 10/60 is a sixth, and 10 × 0.1 is the whole gap.
    // The cube starts off in y and z too, so the snap must cover each axis.
    world.runFrame(0.1f);
    EXPECT_EQ(a.transform().position(), glm::vec3(2.5f, 0, 0));
    world.time().setTimeScale(0.0f);
    a.transform().setPosition({1, 1, 1});
    world.runFrame(1.0f / 60.0f);
    EXPECT_EQ(a.transform().position(), glm::vec3(1, 1, 1));
}

}  // namespace
