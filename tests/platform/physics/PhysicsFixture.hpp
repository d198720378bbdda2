#pragma once
// A fresh headless world with a real Bullet physics world installed, run through the real
// frame loop, plus builders for the few kinds of object the tests use.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "TestMeshes.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/MeshCollider.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/physics/SphereCollider.hpp"

namespace physics_test {

/// One headless frame, as the game runs them.
inline constexpr float frameSeconds = 1.0f / 60.0f;

class PhysicsFixture : public ::testing::Test {
protected:
    PhysicsFixture() : physics(engine::PhysicsWorld::install(world)) { world.log().setSink({}); }

    /// Runs `count` headless frames.
    void frames(int count) {
        for (int i = 0; i < count; ++i) world.runFrame(frameSeconds);
    }
    /// Runs headless frames for `seconds` of game time.
    void run(float seconds) { frames(static_cast<int>(std::lround(seconds * 60.0f))); }

    /// A static road object carrying `mesh`.
    engine::GameObject& road(std::shared_ptr<const engine::Mesh> mesh, const std::string& name = "road") {
        engine::GameObject& o = world.createObject(name);
        o.addComponent<engine::MeshCollider>(std::move(mesh));
        return o;
    }
    /// A box with a dynamic (or, by settings, kinematic) rigid body.
    engine::GameObject& bodyBox(const std::string& name, glm::vec3 position, glm::vec3 size = glm::vec3(1.0f),
                                engine::RigidbodySettings settings = {}) {
        engine::GameObject& o = world.createObject(name);
        o.transform().setPosition(position);
        o.addComponent<engine::BoxCollider>(size);
        o.addComponent<engine::Rigidbody>(settings);
        return o;
    }
    /// A trigger box without a rigid body, moved by setting its transform.
    engine::GameObject& triggerBox(const std::string& name, glm::vec3 position, glm::vec3 size = glm::vec3(1.0f)) {
        engine::GameObject& o = world.createObject(name);
        o.transform().setPosition(position);
        o.addComponent<engine::BoxCollider>(size, engine::ColliderSettings{.isTrigger = true});
        return o;
    }

    engine::World world;
    engine::PhysicsWorld& physics;
};

}  // namespace physics_test
