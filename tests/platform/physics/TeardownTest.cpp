// Ending a physics world while debris is in flight. Continuous collision detection leaves
// predictive contacts in the world between steps; past the manifold pool (512) Bullet takes
// them from the heap. The check is LeakSanitizer's, which the sanitised suite runs at the end
// of every test program: anything the world leaves behind fails the test there.

#include <gtest/gtest.h>

#include <string>

#include "PhysicsFixture.hpp"

namespace {

TEST(PhysicsTeardown, EndingTheWorldWhileHundredsOfCcdPiecesAreAboutToLandLeavesNothing) {
    {
        engine::World world;
        world.log().setSink({});
        engine::PhysicsWorld::install(world);
        world.createObject("road").addComponent<engine::MeshCollider>(physics_test::gridRoad(20.0f, 40));
        for (int i = 0; i < 900; ++i) {
            engine::GameObject& cube = world.createObject("piece" + std::to_string(i));
            cube.transform().setPosition({static_cast<float>(i % 30) * 1.2f - 18.0f, 0.6f,
                                          static_cast<float>(i / 30) * 1.2f - 18.0f});
            cube.addComponent<engine::BoxCollider>(glm::vec3(0.25f));
            // Fast enough to need a sweep within the frame: every piece gets a predictive contact.
            cube.addComponent<engine::Rigidbody>(engine::RigidbodySettings{.mass = 0.05f, .continuousCollision = true})
                .setVelocity({0.0f, -30.0f, 0.0f});
        }
        world.runFrame(physics_test::frameSeconds);
    }
}

}  // namespace
