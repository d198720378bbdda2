// The contact model's box tests, against cases whose answer is known by construction.

#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "autoplay/OrientedBox.hpp"

namespace {

using quorbel::OrientedBox;

glm::quat yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }

TEST(OrientedBox, OverlapFollowsTheSeparatingAxes) {
    const OrientedBox unit = OrientedBox::make({0, 0, 0}, yaw(0), glm::vec3(0.5f));
    struct Case {
        glm::vec3 centre;
        float turn;
        glm::vec3 half;
        bool overlaps;
    };
    for (const Case& c : {
             Case{{0.99f, 0, 0}, 0, glm::vec3(0.5f), true},
             Case{{1.01f, 0, 0}, 0, glm::vec3(0.5f), false},
             Case{{0, 1.0f, 0}, 0, glm::vec3(0.5f), true},  // touching counts
             // A cube turned 45 degrees reaches 0.707 along x.
             Case{{1.2f, 0, 0}, 45, glm::vec3(0.5f), true},
             Case{{1.22f, 0, 0}, 45, glm::vec3(0.5f), false},
             // A long thin bar across the corner's diagonal: its axis-aligned bounds overlap
             // the cube, the bar itself only when it comes within the corner's reach.
             Case{{1.1f, 0, 1.1f}, -45, {0.1f, 0.5f, 2.0f}, false},
             Case{{0.4f, 0, 0.4f}, -45, {0.1f, 0.5f, 2.0f}, true},
         }) {
        const OrientedBox other = OrientedBox::make(c.centre, yaw(c.turn), c.half);
        EXPECT_EQ(unit.overlaps(other), c.overlaps) << c.centre.x << "," << c.centre.z << " turned " << c.turn;
        EXPECT_EQ(other.overlaps(unit), c.overlaps) << "the test is symmetric";
    }
}

TEST(OrientedBox, SphereTouchesWithinItsRadiusOfTheSurface) {
    const OrientedBox box = OrientedBox::make({0, 0, 0}, yaw(90), {2.0f, 0.5f, 0.5f});  // long along z once turned
    EXPECT_TRUE(box.touchesSphere({0, 0, 2.4f}, 0.5f));
    EXPECT_FALSE(box.touchesSphere({0, 0, 2.6f}, 0.5f));
    EXPECT_FALSE(box.touchesSphere({1.1f, 0, 0}, 0.5f));
    // Past a corner the distance is to the corner, not to either face.
    EXPECT_FALSE(box.touchesSphere({0.9f, 0.9f, 0}, 0.5f));
    EXPECT_TRUE(box.touchesSphere({0.8f, 0.8f, 0}, 0.5f));
    EXPECT_NEAR(box.reach(), std::sqrt(4.5f), 1e-5f);
}

}  // namespace
