// The camera trail and the rotators, through real frames.

#include <gtest/gtest.h>

#include "ambient/CameraMovement.hpp"
#include "ambient/LoadingRotation.hpp"
#include "ambient/PlaneFanRotation.hpp"
#include "ambient/RotateBackground.hpp"
#include "ambient/SelfRotation.hpp"
#include "level/PlayerMovement.hpp"
#include "platform/core/World.hpp"

namespace {

// One step of a sixtieth of a second, so sixty frames make one second and the per-second rates
// below can be checked directly.
constexpr float frame = 1.0f / 60.0f;

// The camera is given no reference to the body: it follows the object that carries a
// PlayerMovement. Its target is the body's position plus the offset, and each frame covers
// smoothSpeed times the frame time of the remaining gap.
TEST(CameraMovement, ClosesTheGapBySmoothSpeedTimesFrameTime) {
    engine::World world;
    engine::GameObject& body = world.createObject("Body");
    body.addComponent<quorbel::PlayerMovement>();
    body.transform().setPosition({10, 0, 0});
    engine::GameObject& cam = world.createObject("Camera");
    auto& follow = cam.addComponent<quorbel::CameraMovement>();
    follow.offset = {0, 2, 0};
    world.runFrame(frame);
    // desired (10, 2, 0); covered 0.125/60 of the way
    EXPECT_NEAR(cam.transform().position().x, 10.0f * 0.125f / 60.0f, 1e-5f);
    EXPECT_NEAR(cam.transform().position().y, 2.0f * 0.125f / 60.0f, 1e-5f);
    follow.smoothSpeed = 120.0f;  // factor clamps to 1
    world.runFrame(frame);
    EXPECT_EQ(cam.transform().position(), glm::vec3(10, 2, 0));
    // A negative speed clamps to a factor of 0, so the camera stays at x = 10 although the body
    // moved to 0. Unclamped, -3/60 = -0.05 would push it away from its target, to x = 10.5.
    follow.smoothSpeed = -3.0f;
    body.transform().setPosition({0, 0, 0});
    world.runFrame(frame);
    EXPECT_EQ(cam.transform().position(), glm::vec3(10, 2, 0));
}

TEST(CameraMovement, FollowsANewBodyOnceTheOldOneIsGone) {
    engine::World world;
    engine::GameObject& first = world.createObject("First");
    first.addComponent<quorbel::PlayerMovement>();
    engine::GameObject& cam = world.createObject("Camera");
    auto& follow = cam.addComponent<quorbel::CameraMovement>();
    // 600/60 = 10 clamps to 1, so one frame is enough to land exactly on the target and the checks
    // can compare for equality.
    follow.smoothSpeed = 600.0f;
    world.runFrame(frame);
    world.destroy(first);
    // This frame runs with no body in the world, so the camera has to get through it and still
    // look for a new body afterwards.
    world.runFrame(frame);
    engine::GameObject& second = world.createObject("Second");
    second.addComponent<quorbel::PlayerMovement>();
    second.transform().setPosition({0, 0, 50});
    world.runFrame(frame);
    EXPECT_EQ(cam.transform().position(), glm::vec3(0, 0, 50));
    // A time scale of 0 makes the frame time 0 and with it the factor, so the camera stays at 50
    // while its body jumps to 80.
    world.time().setTimeScale(0.0f);
    second.transform().setPosition({0, 0, 80});
    world.runFrame(frame);
    EXPECT_EQ(cam.transform().position(), glm::vec3(0, 0, 50));
}

TEST(Rotators, TurnAboutTheirOwnAxisAtTheirRate) {
    engine::World world;
    // Runs the whole world for one second, so every rotator present turns, not just the object
    // whose rotation is returned.
    auto turnAfterOneSecond = [&](engine::GameObject& o) {
        for (int i = 0; i < 60; ++i) world.runFrame(frame);
        return o.transform().localRotation();
    };
    engine::GameObject& skin = world.createObject("Skin");
    auto& self = skin.addComponent<quorbel::SelfRotation>();
    self.speed = 2.0f;
    self.rotation = -45.0f;
    // Speed multiplies rotation: 2 * -45 gives -90 degrees after one second, about y. The
    // tolerance absorbs the rounding that builds up over sixty small turns.
    const glm::quat expectedSkin = glm::angleAxis(glm::radians(-90.0f), glm::vec3(0, 1, 0));
    EXPECT_LT(glm::length(turnAfterOneSecond(skin) - expectedSkin), 1e-3f);

    engine::World::current()->destroy(skin);
    engine::GameObject& idle = world.createObject("Idle");
    idle.addComponent<quorbel::LoadingRotation>();  // rotation 0: never turns
    engine::GameObject& fan = world.createObject("Fan");
    fan.addComponent<quorbel::PlaneFanRotation>().rotation = 30.0f;
    engine::GameObject& back = world.createObject("Back");
    back.addComponent<quorbel::RotateBackground>();
    for (int i = 0; i < 60; ++i) world.runFrame(frame);
    EXPECT_EQ(idle.transform().localRotation(), glm::quat(1, 0, 0, 0));
    EXPECT_LT(glm::length(fan.transform().localRotation() - glm::angleAxis(glm::radians(30.0f), glm::vec3(1, 0, 0))), 1e-3f);
    // RotateBackground keeps its default rate here, which the expected value pins at 36 degrees
    // per second about z.
    EXPECT_LT(glm::length(back.transform().localRotation() - glm::angleAxis(glm::radians(36.0f), glm::vec3(0, 0, 1))), 1e-3f);
}

}  // namespace
