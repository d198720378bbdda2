// The road's collision surface against the road the player sees, through real Bullet: rays
// cast at random points of the shown top meet the collider within its height tolerance, and a
// box dropped on either surface comes to rest at the same height.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "../path/SamplePaths.hpp"
#include "PhysicsFixture.hpp"
#include "platform/path/BezierPath.hpp"
#include "platform/path/RoadColliderBuilder.hpp"
#include "platform/path/RoadMeshBuilder.hpp"
#include "platform/path/VertexPath.hpp"

namespace {

using engine::Mesh;
using engine::RoadSettings;
using engine::VertexPath;

struct RoadCase {
    const char* name;
    std::vector<glm::vec3> anchors;
    RoadSettings settings;
    engine::VertexPathSettings sampling;
    /// At most this share of the shown top's triangles: a level road needs a few, one that
    /// bends up and down as it turns nearly all.
    float share;
};

void PrintTo(const RoadCase& c, std::ostream* os) { *os << c.name; }

std::vector<glm::vec3> hills() { return {{0, 0, 0}, {0, 3, 20}, {10, 8, 40}, {0, 2, 60}, {-8, 6, 80}, {0, 0, 100}}; }

/// A point of the shown top: a random top triangle, a random point inside it, and its face's up.
struct TopPoint {
    glm::vec3 at;
    glm::vec3 up;
};

TopPoint randomTopPoint(const Mesh& shown, std::mt19937& rng) {
    const std::size_t triangles = shown.triangleCount(engine::kRoadTopSubmesh);
    const std::size_t t = std::uniform_int_distribution<std::size_t>(0, triangles - 1)(rng);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    float u = unit(rng), v = unit(rng);
    if (u + v > 1.0f) u = 1.0f - u, v = 1.0f - v;
    const glm::vec3 a = shown.positions[shown.indices[3 * t]];
    const glm::vec3 b = shown.positions[shown.indices[3 * t + 1]];
    const glm::vec3 c = shown.positions[shown.indices[3 * t + 2]];
    return {a + u * (b - a) + v * (c - a), glm::normalize(glm::cross(b - a, c - a))};
}

class RoadCollider : public physics_test::PhysicsFixture, public ::testing::WithParamInterface<RoadCase> {
protected:
    RoadCollider()
        : path(engine::BezierPath(GetParam().anchors), GetParam().sampling),
          shown(buildRoadMesh(path, GetParam().settings)),
          collider(std::make_shared<const Mesh>(buildRoadCollider(path, GetParam().settings))) {}

    VertexPath path;
    Mesh shown;
    std::shared_ptr<const Mesh> collider;
};

TEST_P(RoadCollider, EveryPointOfTheShownTopLiesOnTheColliderWithinTheTolerance) {
    road(collider);
    const float tolerance = engine::RoadColliderSettings{}.heightTolerance;
    std::mt19937 rng(23);
    for (int i = 0; i < 5000; ++i) {
        const TopPoint p = randomTopPoint(shown, rng);
        // From just above the shown top down through it: only the road there can answer.
        const auto hit = physics.raycast(p.at + p.up * 0.05f, -p.up, 0.1f);
        ASSERT_TRUE(hit.has_value()) << "no collider under the shown road at " << p.at.x << " " << p.at.y << " " << p.at.z;
        ASSERT_NEAR(hit->distance, 0.05f, tolerance + 1e-4f) << "at " << p.at.x << " " << p.at.y << " " << p.at.z;
    }
}

TEST_P(RoadCollider, KeepsAtMostItsShareOfTheShownTopsTriangles) {
    EXPECT_TRUE(collider->isConsistent());
    EXPECT_LE(static_cast<float>(collider->triangleCount()),
              GetParam().share * static_cast<float>(shown.triangleCount(engine::kRoadTopSubmesh)));
}

/// Roads a dropped box lies on where it lands: no slope for it to slide down, no crossing of
/// two strands at one height for it to straddle.
class RoadColliderResting : public RoadCollider {};

TEST_P(RoadColliderResting, ABoxComesToRestAtTheHeightTheShownTopWouldHoldIt) {
    // The same drops on the shown top's own triangles and on the collider, side by side, far
    // apart; each box's height is then measured over the shown top under it.
    auto shownTop = std::make_shared<Mesh>(shown);
    shownTop->indices.resize(shown.submeshes[engine::kRoadTopSubmesh].indexCount);
    shownTop->submeshes.resize(1);
    road(shownTop, "shown").transform().setPosition(glm::vec3(1000.0f, 0.0f, 0.0f));
    road(collider, "collider");
    std::mt19937 rng(5);
    std::vector<std::pair<engine::GameObject*, engine::GameObject*>> boxes;
    std::vector<TopPoint> spots;
    const float keepOff = GetParam().settings.width * 0.5f - 0.4f;  // no box starts where it could tip off an edge
    while (spots.size() < 8) {
        const TopPoint p = randomTopPoint(shown, rng);
        if (glm::distance(p.at, path.closestPointTo(p.at)) > keepOff) continue;
        const std::size_t i = spots.size();
        spots.push_back(p);
        const glm::vec3 above = p.at + p.up * 0.3f;
        boxes.emplace_back(&bodyBox("on shown " + std::to_string(i), above + glm::vec3(1000.0f, 0.0f, 0.0f), glm::vec3(0.25f)),
                           &bodyBox("on collider " + std::to_string(i), above, glm::vec3(0.25f)));
    }
    run(1.0f);
    const glm::vec3 toShown(1000.0f, 0.0f, 0.0f);
    const auto clearance = [&](glm::vec3 box) {
        const auto hit = physics.raycast(box + toShown, glm::vec3(0.0f, -1.0f, 0.0f), 1.0f);
        return hit ? hit->distance : -1.0f;
    };
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const float onShown = clearance(boxes[i].first->transform().position() - toShown);
        const float onCollider = clearance(boxes[i].second->transform().position());
        ASSERT_GT(onShown, 0.0f) << "box " << i << " left the road";
        EXPECT_NEAR(onShown, onCollider, 0.003f) << "box " << i;
    }
}

RoadCase winding() { return {"winding", path_test::winding(), {}, {}, 0.25f}; }
RoadCase levelLike() {
    return {"levelLike", path_test::winding(), {.width = 4.0f, .thickness = 0.6f}, {.spacing = 0.4f}, 0.2f};
}

INSTANTIATE_TEST_SUITE_P(
    Table, RoadCollider,
    ::testing::Values(winding(), levelLike(), RoadCase{"figureEight", path_test::figureEight(), {}, {}, 0.5f},
                      RoadCase{"hills", hills(), {.width = 3.0f}, {}, 1.0f},
                      RoadCase{"hillsFlattened", hills(), {.flattenSurface = true}, {}, 1.0f},
                      RoadCase{"spiral", path_test::spiral(), {}, {}, 1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Table, RoadColliderResting, ::testing::Values(winding(), levelLike()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
