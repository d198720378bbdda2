// The trail records through the real frame loop: one point per frame at the object's world
// position while emitting, points dropped once older than the trail's time, and a paused game
// freezing it.

#include <gtest/gtest.h>

#include "GraphicsFixture.hpp"
#include "platform/effects/TrailRenderer.hpp"
#include "platform/graphics/Material.hpp"

namespace {

using engine::GameObject;
using engine::TrailRenderer;
using graphics_test::GraphicsFixture;

/// Moves its object one unit along +X every update.
class Runner : public engine::Behaviour {
protected:
    void update() override { transform().translate({1, 0, 0}); }
};

class TrailRendererTest : public GraphicsFixture {
protected:
    TrailRendererTest() {
        body.addComponent<Runner>();
        trailObject.transform().setLocalPosition({0, -0.25f, 0});
        // 0.09 s: five frames back still counts, six frames back is gone.
        trail.time = 0.09f;
    }

    std::vector<float> xs() const {
        std::vector<float> out;
        for (const auto& p : trail.points()) out.push_back(p.position.x);
        return out;
    }

    GameObject& body = world.createObject("Body");
    GameObject& trailObject = world.createObject("Trail", &body);
    TrailRenderer& trail = trailObject.addComponent<TrailRenderer>();
};

TEST_F(TrailRendererTest, RecordsTheWorldPositionEachFrameAndDropsOldPoints) {
    frames(1);
    ASSERT_EQ(trail.points().size(), 1u);
    EXPECT_EQ(trail.points()[0].position, glm::vec3(1, -0.25f, 0));
    EXPECT_DOUBLE_EQ(trail.points()[0].time, world.time().time());
    frames(19);
    EXPECT_EQ(xs(), (std::vector<float>{15, 16, 17, 18, 19, 20}));
    EXPECT_LT(trail.ageOf(trail.points().front()), trail.time);
    EXPECT_FLOAT_EQ(trail.ageOf(trail.points().back()), 0.0f);
}

TEST_F(TrailRendererTest, StoppedTrailShrinksAwayAndRestarts) {
    frames(10);
    trail.emitting = false;
    frames(3);
    EXPECT_EQ(xs(), (std::vector<float>{8, 9, 10}));
    frames(3);
    EXPECT_TRUE(trail.points().empty());
    trail.emitting = true;
    frames(1);
    EXPECT_EQ(xs(), (std::vector<float>{17}));
}

TEST_F(TrailRendererTest, PausedGameFreezesTheTrail) {
    frames(4);
    world.time().setTimeScale(0.0f);
    frames(30);
    // Time stood still: nothing expired and the newest point followed the object.
    EXPECT_EQ(xs(), (std::vector<float>{1, 2, 3, 34}));
    world.time().setTimeScale(1.0f);
    frames(1);
    EXPECT_EQ(xs(), (std::vector<float>{1, 2, 3, 34, 35}));
}

TEST_F(TrailRendererTest, InactiveObjectRecordsNothing) {
    trailObject.setActive(false);
    frames(5);
    EXPECT_TRUE(trail.points().empty());
}

TEST_F(TrailRendererTest, ClearForgetsThePoints) {
    frames(5);
    trail.clear();
    EXPECT_TRUE(trail.points().empty());
    frames(1);
    EXPECT_EQ(trail.points().size(), 1u);
}

TEST_F(TrailRendererTest, CopyKeepsSettingsAndStartsEmpty) {
    trail.width = 0.04f;
    trail.material = materials->get("PlayerTrail");
    frames(3);
    GameObject& copy = world.instantiate(body);
    auto* copied = copy.child(0).getComponent<TrailRenderer>();
    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(copied->points().empty());
    EXPECT_EQ(copied->width, 0.04f);
    EXPECT_EQ(copied->time, 0.09f);
    EXPECT_EQ(copied->material, materials->get("PlayerTrail"));
    frames(1);
    EXPECT_EQ(copied->points().size(), 1u);
}

}  // namespace
