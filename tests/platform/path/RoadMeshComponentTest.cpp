/*
 * Checks the component that turns a path component on the same object into road and collision
 * meshes. A test adds the path and the builder, calls rebuildRoad, and then reads the meshes, the
 * return value and the number of meshChanged notifications. Building is explicit here: after the
 * anchors change, rebuildRoad is called again before the new mesh is read.
 */
#include "platform/path/RoadMeshComponent.hpp"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "SamplePaths.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/path/BezierPathComponent.hpp"

namespace {

using engine::BezierPathComponent;
using engine::GameObject;
using engine::RoadMeshComponent;
using engine::World;

// Members initialise in declaration order, so world must stay above the two references, which are
// bound to objects it creates.
class RoadMeshComponentTest : public ::testing::Test {
protected:
    World world;
    GameObject& level = world.createObject("Level");
    GameObject& road = world.createObject("Road");
};

TEST_F(RoadMeshComponentTest, BuildsAlongTheSiblingPathInTheRoadObjectsSpace) {
    level.transform().setLocalPosition({0, 0, 30});
    road.transform().setLocalPosition({5, -1, 0});
    auto& path = level.addComponent<BezierPathComponent>(path_test::winding());
    auto& builder = level.addComponent<RoadMeshComponent>(engine::RoadSettings{.width = 6.0f});
    // The components sit on level, but the mesh is expressed in road's space. Giving the two
    // objects different positions exposes a mix-up between them.
    builder.roadObject = &road;
    int raised = 0;
    builder.meshChanged.attach([&] { ++raised; });

    ASSERT_TRUE(builder.rebuildRoad());
    EXPECT_EQ(raised, 1);
    const auto mesh = builder.mesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->triangleCount(), 8 * (path.path().vertexCount() - 1));
    // Put back through the road object's transform, the top's middle lies on the world path.
    const auto& vp = path.path();
    for (std::size_t i = 0; i < vp.vertexCount(); i += 11) {
        // The road object is only moved, not turned or scaled, so adding its position is the whole
        // local-to-world transform.
        const glm::vec3 middle = (mesh->positions[2 * i] + mesh->positions[2 * i + 1]) * 0.5f + glm::vec3(5, -1, 0);
        ASSERT_LT(glm::distance(middle, vp.point(i)), 1e-4f) << i;
    }
    // The collision surface is built with it, in the same space: it starts and ends where the road does.
    const auto collider = builder.colliderMesh();
    ASSERT_NE(collider, nullptr);
    ASSERT_GT(collider->triangleCount(), 0u);
    // Collider vertices also come in left and right pairs, so the last pair starts two from the
    // end.
    const std::size_t last = collider->vertexCount() - 2;
    EXPECT_LT(glm::distance((collider->positions[0] + collider->positions[1]) * 0.5f + glm::vec3(5, -1, 0), vp.point(0)), 1e-4f);
    EXPECT_LT(glm::distance((collider->positions[last] + collider->positions[last + 1]) * 0.5f + glm::vec3(5, -1, 0),
                            vp.point(vp.vertexCount() - 1)),
              1e-4f);
}

TEST_F(RoadMeshComponentTest, RebuildMakesANewMeshAndLeavesEarlierHoldersTheirs) {
    auto& path = level.addComponent<BezierPathComponent>(std::vector<glm::vec3>{{0, 0, 0}, {0, 0, 10}});
    auto& builder = level.addComponent<RoadMeshComponent>();
    ASSERT_TRUE(builder.rebuildRoad());
    // Keeps hold of the first mesh across the rebuild. Its bounds must still end at 10 afterwards,
    // which shows that the rebuild did not write into it.
    const auto first = builder.mesh();
    path.setAnchors({{0, 0, 0}, {0, 0, 40}});
    ASSERT_TRUE(builder.rebuildRoad());
    EXPECT_NE(builder.mesh(), first);
    EXPECT_NEAR(first->bounds().max.z, 10.0f, 1e-4f);
    EXPECT_NEAR(builder.mesh()->bounds().max.z, 40.0f, 1e-4f);
}

TEST_F(RoadMeshComponentTest, WithoutAPathNothingIsBuilt) {
    // The road object has no path component, so the build must report failure, leave both meshes
    // null and raise nothing.
    auto& builder = road.addComponent<RoadMeshComponent>();
    int raised = 0;
    builder.meshChanged.attach([&] { ++raised; });
    EXPECT_FALSE(builder.rebuildRoad());
    EXPECT_EQ(builder.mesh(), nullptr);
    EXPECT_EQ(builder.colliderMesh(), nullptr);
    EXPECT_EQ(raised, 0);
}

}  // namespace
