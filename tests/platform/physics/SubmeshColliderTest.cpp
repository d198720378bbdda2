// A mesh collider over one submesh: the road's top collides, the rest of the shared mesh
// (its underside) does not.

#include "PhysicsFixture.hpp"
#include "platform/core/Mesh.hpp"

namespace physics_test {
namespace {

/// Two horizontal 10 × 10 quads sharing one mesh: submesh 0 at y 0, submesh 1 at y -3.
std::shared_ptr<const engine::Mesh> twoDecks() {
    auto mesh = std::make_shared<engine::Mesh>();
    for (float y : {0.0f, -3.0f}) {
        const auto base = static_cast<std::uint32_t>(mesh->positions.size());
        for (glm::vec3 p : {glm::vec3(-5, y, -5), glm::vec3(-5, y, 5), glm::vec3(5, y, 5), glm::vec3(5, y, -5)}) {
            mesh->positions.push_back(p);
            mesh->normals.emplace_back(0, 1, 0);
            mesh->uvs.emplace_back(0, 0);
        }
        const auto first = static_cast<std::uint32_t>(mesh->indices.size());
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) mesh->indices.push_back(base + i);
        mesh->submeshes.push_back({first, 6});
    }
    return mesh;
}

class SubmeshCollider : public PhysicsFixture {};

TEST_F(SubmeshCollider, OnlyTheChosenSubmeshCollides) {
    engine::GameObject& deck = world.createObject("deck");
    deck.addComponent<engine::MeshCollider>(twoDecks(), engine::ColliderSettings{}, std::size_t{1});
    engine::GameObject& box = bodyBox("box", {0, 2, 0});
    run(2.0f);
    // The upper deck (submesh 0) is not part of the collider: the box lands on the lower one.
    EXPECT_NEAR(box.transform().position().y, -2.5f, 0.05f);
}

TEST_F(SubmeshCollider, AMissingSubmeshGivesNoBodyAndALogLine) {
    engine::GameObject& deck = world.createObject("deck");
    auto& collider = deck.addComponent<engine::MeshCollider>(twoDecks(), engine::ColliderSettings{}, std::size_t{5});
    frames(1);
    EXPECT_FALSE(collider.inPhysicsWorld());
    EXPECT_TRUE(world.log().contains("submesh 5", engine::LogLevel::Error));
}

}  // namespace
}  // namespace physics_test
