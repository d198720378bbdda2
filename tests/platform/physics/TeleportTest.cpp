// Game code moves bodies by setting transforms; the next physics step teleports them there.
// The player body is moved along x every frame and keeps the height and vertical speed that
// physics gives it; sleeping bodies wake when moved; static and kinematic colliders follow
// their objects.

#include <gtest/gtest.h>

#include "PhysicsFixture.hpp"
#include "platform/core/Behaviour.hpp"

namespace {

using physics_test::PhysicsFixture;

/// Moves its object along +x every update, keeping whatever height physics left it at, the
/// way the game's movement code drives the player.
class SlideAlongX : public engine::Cloneable<SlideAlongX, engine::Behaviour> {
public:
    explicit SlideAlongX(float speed) : speed_(speed) {}
    void update() override {
        glm::vec3 p = transform().position();
        p.x += speed_ * world().time().deltaTime();
        transform().setPosition(p);
    }

private:
    float speed_;
};

engine::RigidbodySettings playerBody() {
    return {.linearFactor = {0.0f, 1.0f, 0.0f}, .angularFactor = glm::vec3(0.0f), .neverSleep = true};
}

class TeleportTest : public PhysicsFixture {};

TEST_F(TeleportTest, BodyMovedAlongTheRoadEveryFrameKeepsItsRestingHeight) {
    road(physics_test::gridRoad(40.0f, 40));
    engine::GameObject& player = bodyBox("player", {-20.0f, 0.5f, 0.0f}, glm::vec3(1.0f), playerBody());
    player.addComponent<SlideAlongX>(10.0f);
    for (int second = 0; second < 3; ++second) {
        run(1.0f);
        EXPECT_NEAR(player.transform().position().y, 0.5f, 0.03f) << "after " << second + 1 << " s";
    }
    EXPECT_NEAR(player.transform().position().x, 10.0f, 0.2f) << "the code's motion, not physics', moves x";
    EXPECT_FALSE(player.getComponent<engine::Rigidbody>()->isSleeping());
}

TEST_F(TeleportTest, BodyMovedEveryFrameKeepsFallingWithPhysicsVerticalSpeed) {
    engine::GameObject& player = bodyBox("player", {0.0f, 10.0f, 0.0f}, glm::vec3(1.0f), playerBody());
    player.addComponent<SlideAlongX>(4.0f);
    run(1.0f);
    // Free fall for 1 s (the first frame's update comes after its physics step).
    EXPECT_NEAR(player.transform().position().y, 10.0f - 0.5f * 9.81f, 0.2f);
    EXPECT_NEAR(player.getComponent<engine::Rigidbody>()->velocity().y, -9.81f, 0.2f);
    EXPECT_NEAR(player.transform().position().x, 4.0f, 0.1f);
}

TEST_F(TeleportTest, SleepingBodyMovedByCodeWakesAndFallsFromTheNewPlace) {
    road(physics_test::quadRoad(5.0f));
    engine::GameObject& box = bodyBox("box", {0.0f, 0.5f, 0.0f});
    auto& rigidbody = *box.getComponent<engine::Rigidbody>();
    run(4.0f);
    ASSERT_TRUE(rigidbody.isSleeping());

    box.transform().setPosition({1.0f, 3.0f, 0.0f});
    frames(1);
    EXPECT_FALSE(rigidbody.isSleeping());
    run(2.0f);
    // Landing at 7 m/s may tip it a little; it is back on the road near where it was put.
    EXPECT_NEAR(box.transform().position().x, 1.0f, 0.3f);
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.03f) << "fell back down onto the road";
}

TEST_F(TeleportTest, MovedStaticColliderFollowsItsObjectAndPushesBodies) {
    // A plain solid (no Rigidbody) moved by code, like a rotating obstacle: it moves with its
    // object, wakes a sleeping body it runs into and pushes it.
    road(physics_test::quadRoad(10.0f));
    engine::GameObject& box = bodyBox("box", {0.0f, 0.5f, 0.0f});
    engine::GameObject& wall = world.createObject("wall");
    wall.transform().setPosition({-3.0f, 1.0f, 0.0f});
    wall.addComponent<engine::BoxCollider>(glm::vec3(1.0f, 2.0f, 4.0f));
    run(4.0f);
    ASSERT_TRUE(box.getComponent<engine::Rigidbody>()->isSleeping());

    for (int i = 0; i < 120; ++i) {
        wall.transform().translate({2.0f / 60.0f, 0.0f, 0.0f});
        frames(1);
    }
    EXPECT_GT(box.transform().position().x, 0.9f) << "pushed ahead of the wall";
    EXPECT_TRUE(physics.overlapSphere({-3.0f, 1.0f, 0.0f}, 0.1f).empty()) << "the wall left its old place";
}

TEST_F(TeleportTest, KinematicBodyFollowsItsTransformAndIgnoresGravity) {
    engine::GameObject& mover = bodyBox("mover", {0.0f, 2.0f, 0.0f}, glm::vec3(1.0f), {.isKinematic = true});
    mover.addComponent<SlideAlongX>(3.0f);
    run(1.0f);
    EXPECT_FLOAT_EQ(mover.transform().position().y, 2.0f);
    EXPECT_NEAR(mover.transform().position().x, 3.0f, 0.06f);
}

}  // namespace
