// Every shipped level loads through its scene name and has the shape the run relies on.

#include <gtest/gtest.h>

#include "level/PathGenerate.hpp"
#include "platform/path/BezierPathComponent.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/ui/UIImage.hpp"
#include "support/LevelFixture.hpp"

namespace {

// These tests load levels by scene name, run a few frames and inspect the resulting object tree,
// path and body. Obstacles, finish, menus and path are checked on a sample of shipped levels, and
// a level number with no file must fail the load. A second fixture builds a flat road at several
// heights to check where the body starts and comes to rest.
class ShippedLevels : public test_support::LevelFixture, public ::testing::WithParamInterface<int> {};

TEST_P(ShippedLevels, LoadWithTheObjectsTheRunNeeds) {
    loadShippedLevel(GetParam());
    frames(1, false);
    auto& m = level();
    ASSERT_TRUE(m.Obstacles);
    EXPECT_GE(m.Obstacles->childCount(), 12u);
    for (std::size_t i = 0; i < m.Obstacles->childCount(); ++i) {
        engine::GameObject& group = m.Obstacles->child(i);
        EXPECT_TRUE(group.compareTag("Parent")) << group.name();
        int parts = 0;
        // An ASSERT inside this lambda returns from the lambda alone, so after a part without a
        // collider the walk still goes on to the group's next object.
        group.forEachInTree([&](engine::GameObject& o) {
            if (!o.compareTag("Obstacle")) return;
            ++parts;
            auto* collider = o.getComponent<engine::Collider>();
            ASSERT_NE(collider, nullptr) << group.name() << "/" << o.name();
            EXPECT_TRUE(collider->isTrigger()) << group.name() << "/" << o.name();
        });
        // Without this count, a group whose parts had all lost their tag would pass, because the
        // walk above skips untagged objects.
        EXPECT_GT(parts, 0) << group.name();
    }
    engine::GameObject* finish = world().findWithTag("Finish");
    ASSERT_NE(finish, nullptr);
    EXPECT_GE(finish->childCount(), 2u);
    const float road = m.pathCreator->path().length();
    EXPECT_GE(road, 150.0f);
    EXPECT_LE(road, 420.0f);
    // Child indexes the controller relies on.
    EXPECT_GE(m.restartMenu->child(3).childCount(), 1u);
    EXPECT_GE(m.finishMenu->child(3).childCount(), 1u);
    EXPECT_NE(m.cotinueMenu->child(0).getComponent<engine::UIImage>(), nullptr);
    EXPECT_GE(m.cotinueMenu->childCount(), 3u);
    // This one is an ASSERT because the loop below indexes the first three children.
    ASSERT_GE(m.flash->childCount(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NE(m.flash->child(i).getComponent<engine::UIImage>(), nullptr);
    // Placement put the markers on the path's ends and the body at the start.
    const auto& path = m.pathCreator->path();
    EXPECT_LT(glm::distance(world().find("Start")->transform().position(), path.point(0)), 1e-4f);
    EXPECT_LT(glm::distance(world().find("End")->transform().position(), path.point(path.vertexCount() - 1)), 1e-4f);
    // The shared end point is compared exactly, as a copy of the path's last vertex, while the
    // markers above are allowed a small distance for their transforms.
    EXPECT_EQ(quorbel::PathGenerate::pathGenerate->endPointPostion, path.point(path.vertexCount() - 1));
    EXPECT_TRUE(world().log().contains("<>><> "));
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevels, ::testing::Values(0, 1, 2, 3, 4, 40));

// No level is loaded before the request, so finding no LevelManager afterwards shows that the
// failed load left no half-built level behind.
TEST_F(ShippedLevels, AMissingLevelStopsTheLoadWithOneLine) {
    quorbel::SessionSettings s;
    s.network = false;
    startGame(s);
    EXPECT_FALSE(world().loadSceneNow("Level999"));
    EXPECT_NE(world().lastSceneError().find("Level999.json"), std::string::npos);
    EXPECT_EQ(world().findObjectOfType<quorbel::LevelManager>(), nullptr);
}

class RoadHeight : public test_support::LevelFixture, public ::testing::WithParamInterface<float> {};

TEST_P(RoadHeight, TheBodyStartsJustAboveTheStartOfTheRoad) {
    const float y = GetParam();
    quorbel::LevelData raised = straightLevel();
    for (glm::vec3& anchor : raised.anchors) anchor.y = y;
    loadLevel(raised);
    frames(1, false);
    EXPECT_NEAR(body().transform().position().y, y + 1.0f, 0.05f);
    // Left alone it comes to rest on the road, not in it or below it.
    frames(120, false);
    EXPECT_GT(body().transform().position().y, y);
    EXPECT_LT(body().transform().position().y, y + 1.0f);
}

// A height below zero, zero itself and one above it would show a start height that ignores the
// road's own.
INSTANTIATE_TEST_SUITE_P(Heights, RoadHeight, ::testing::Values(-3.0f, 0.0f, 7.5f));

}  // namespace
