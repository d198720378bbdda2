/*
 * Checks a path component on objects in a real World: local anchors go in, and the path read back
 * through path() is in world space. The tests change the anchors, the settings or the object's
 * transform, then query the path again and compare points, lengths and vertex counts. Counting
 * handlers on pathChanged show when a rebuild is announced. The fixture supplies a fresh world and
 * one object for each test.
 */
#include "platform/path/BezierPathComponent.hpp"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "SamplePaths.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"

namespace {

using engine::BezierPathComponent;
using engine::EndOfPathInstruction;
using engine::GameObject;
using engine::World;

class BezierPathComponentTest : public ::testing::Test {
protected:
    World world;
    // Must stay below world, since members are initialised in declaration order and this one calls
    // into it.
    GameObject& object = world.createObject("Path");
};

TEST_F(BezierPathComponentTest, AppliesTheObjectsWorldTransformToTheAnchors) {
    GameObject& parent = world.createObject("Level");
    parent.transform().setLocalPosition({10, 0, 0});
    object.setParent(&parent, false);
    object.transform().setLocalPosition({0, 2, 5});
    object.transform().setLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    object.transform().setLocalScale(glm::vec3(2.0f));
    const std::vector<glm::vec3> local{{0, 0, 0}, {0, 0, 10}, {4, 0, 20}};
    auto& path = object.addComponent<BezierPathComponent>(local);

    const glm::mat4 m = object.transform().localToWorld();
    const auto& vp = path.path();
    // The first anchor is the local origin, so rotation and scale leave it alone and only the
    // positions add up: (10, 0, 0) + (0, 2, 5) = (10, 2, 5).
    EXPECT_LT(glm::distance(vp.point(0), glm::vec3(10, 2, 5)), 1e-4f);
    EXPECT_LT(glm::distance(vp.point(vp.vertexCount() - 1), glm::vec3(m * glm::vec4(local[2], 1.0f))), 1e-3f);
    // Compared with the same anchors on no object: the 90 degree turn about Y turns every
    // heading (local +Z becomes world +X) and scale 2 doubles the length.
    const BezierPathComponent bare(local);
    const glm::quat turn = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    EXPECT_LT(glm::distance(turn * glm::vec3(0, 0, 1), glm::vec3(1, 0, 0)), 1e-6f);
    // Distances double along with the scale, so 15 on the bare path is matched with 30 on the
    // object's path. The tolerance is looser than for the end points because the two paths are
    // sampled separately.
    for (float d : {0.0f, 6.0f, 15.0f}) {
        EXPECT_LT(glm::distance(vp.directionAtDistance(2.0f * d), turn * bare.path().directionAtDistance(d)), 2e-3f) << d;
    }
    EXPECT_NEAR(vp.length(), 2.0f * bare.path().length(), 1e-2f);
}

TEST_F(BezierPathComponentTest, SetAnchorsRebuildsAndRaisesPathChangedOnce) {
    auto& path = object.addComponent<BezierPathComponent>(std::vector<glm::vec3>{{0, 0, 0}, {0, 0, 10}});
    EXPECT_NEAR(path.path().length(), 10.0f, 1e-4f);
    int raised = 0;
    // Starts at an impossible length, so a handler that never ran cannot pass the check below.
    float seenLength = -1.0f;
    path.pathChanged.attach([&] {
        ++raised;
        seenLength = path.path().length();  // handlers see the new path
    });
    path.setAnchors({{0, 0, 0}, {0, 0, 25}});
    // The handler itself calls path(), so a count of one also shows that querying from inside the
    // event does not raise it again.
    EXPECT_EQ(raised, 1);
    EXPECT_NEAR(seenLength, 25.0f, 1e-4f);
    EXPECT_NEAR(path.path().length(), 25.0f, 1e-4f);
    EXPECT_EQ(raised, 1);  // querying an up-to-date path raises nothing
}

TEST_F(BezierPathComponentTest, MovingTheObjectMovesThePathAndRaisesPathChanged) {
    auto& path = object.addComponent<BezierPathComponent>(std::vector<glm::vec3>{{0, 0, 0}, {0, 0, 10}});
    // Reads the path before the handler is attached, so the count below covers the move and not
    // the first build.
    EXPECT_EQ(path.path().point(0), glm::vec3(0.0f));
    int raised = 0;
    path.pathChanged.attach([&] { ++raised; });
    object.transform().setLocalPosition({0, 0, 100});
    // The count is checked only after this query, so the test does not settle whether the event
    // comes with the move or with the next read. Distance 5 from the moved start at z = 100 is z =
    // 105.
    EXPECT_LT(glm::distance(path.path().pointAtDistance(5.0f), glm::vec3(0, 0, 105)), 1e-4f);
    EXPECT_EQ(raised, 1);
    // The query lies beside z = 103, which is 3 units along a path that now starts at z = 100.
    EXPECT_NEAR(path.path().closestDistanceTo({1, 0, 103}), 3.0f, 1e-4f);
    EXPECT_EQ(raised, 1);
}

TEST_F(BezierPathComponentTest, SegmentCountFollowsAnchorsAndClosing) {
    auto& path = object.addComponent<BezierPathComponent>(path_test::winding());
    // An open path has one segment between each pair of neighbours; closing adds one more, from
    // the last anchor back to the first.
    EXPECT_EQ(path.segmentCount(), path_test::winding().size() - 1);
    path.setCurveSettings({.closed = true});
    EXPECT_EQ(path.segmentCount(), path_test::winding().size());
    EXPECT_TRUE(path.path().isClosed());
    // The closed setting is still on here, yet a single anchor has nothing to join to and gives no
    // segments.
    path.setAnchors({{1, 1, 1}});
    EXPECT_EQ(path.segmentCount(), 0u);
    EXPECT_EQ(path.path().length(), 0.0f);
}

TEST_F(BezierPathComponentTest, NoAnchorsGiveThePointAtTheObject) {
    object.transform().setLocalPosition({3, 4, 5});
    auto& path = object.addComponent<BezierPathComponent>();
    // Without anchors the path falls back to one point at the local origin, which the transform
    // carries to (3, 4, 5).
    EXPECT_EQ(path.path().vertexCount(), 1u);
    EXPECT_EQ(path.path().point(0), glm::vec3(3, 4, 5));
}

TEST_F(BezierPathComponentTest, SamplingSettingsChangeTheVertexCount) {
    auto& path = object.addComponent<BezierPathComponent>(std::vector<glm::vec3>{{0, 0, 0}, {0, 0, 40}});
    const std::size_t fine = path.path().vertexCount();
    path.setSamplingSettings({.spacing = 2.0f});
    // Vertices get sparser but the length holds, because samples on a straight line lose nothing
    // however far apart they are.
    EXPECT_LT(path.path().vertexCount(), fine / 3);
    EXPECT_NEAR(path.path().length(), 40.0f, 1e-4f);
}

TEST_F(BezierPathComponentTest, TemplateCopiesCarryTheAnchorsButNotTheHandlers) {
    GameObject& prefab = world.createTemplate("PathPrefab");
    auto& original = prefab.addComponent<BezierPathComponent>(std::vector<glm::vec3>{{0, 0, 0}, {0, 0, 10}},
                                                               engine::BezierPathSettings{.controlSpacing = 0.3f});
    int raised = 0;
    original.pathChanged.attach([&] { ++raised; });

    GameObject& copy = world.instantiate(prefab, {50, 0, 0}, glm::quat(1, 0, 0, 0));
    auto* copied = copy.getComponent<BezierPathComponent>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->anchors(), original.anchors());
    EXPECT_EQ(copied->curveSettings().controlSpacing, 0.3f);
    // The handler captures a local of this test by reference; a copy that carried it along would
    // also bump the count checked at the end.
    EXPECT_EQ(copied->pathChanged.handlerCount(), 0u);
    EXPECT_LT(glm::distance(copied->path().pointAtDistance(4.0f, EndOfPathInstruction::Stop), glm::vec3(50, 0, 4)), 1e-4f);
    EXPECT_EQ(raised, 0);
}

}  // namespace
