// PlayerMovement: touching obstacles — the body shatters into cubes, or in the flashed state
// the obstacle group does — and the continue after a rewarded video. (Movement is in
// PlayerMovement.cpp.)

#include "level/Explode.hpp"
#include "level/PlayerMovement.hpp"
#include "platform/core/World.hpp"
#include "platform/graphics/Material.hpp"
#include "platform/graphics/MeshRenderer.hpp"
#include "platform/graphics/Primitives.hpp"
#include "platform/path/BezierPathComponent.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "run/LevelManager.hpp"
#include "services/Constant.hpp"
#include "services/GameManager.hpp"
#include "sound/GameAudio.hpp"

namespace quorbel {

void PlayerMovement::touchObstacle(engine::GameObject& part) {
    // A body already in pieces is not shattered again by a second touch in the same step.
    if (!gameObject().activeInHierarchy()) return;
    // Past the finish the run is over: the glide may brush an obstacle, which must not shatter
    // the body and offer a continue over the reward panel.
    if (isGameOver) return;
    LevelManager* level = LevelManager::manager.get();
    if (level != nullptr && level->isFlashed) {
        shatterGroup(part);
        return;
    }
    if (GameManager* gm = GameManager::manager.get()) gm->timeScale = 1.0f;
    GameAudio::play(sounds::hit);
    hideTrail();
    explode();
    if (level != nullptr) level->gameOver(1.5f);
}

void PlayerMovement::shatterGroup(engine::GameObject& part) {
    engine::GameObject* group = FindParentWithTag(part, "Parent");
    if (group == nullptr) return;
    world().log().info("%%%%%%%% " + group->name());
    GameAudio::play(sounds::smash);
    objects1.clear();
    AddDescendantsWithTag(*group, "Obstacle", objects1);
    for (const auto& piece : objects1) {
        if (!piece) continue;
        if (auto* explode = piece->getComponent<Explode>()) explode->StartExplosion();
    }
}

engine::GameObject* PlayerMovement::FindParentWithTag(engine::GameObject& childObject, std::string_view tag) {
    for (engine::GameObject* p = childObject.parent(); p != nullptr; p = p->parent()) {
        if (p->compareTag(tag)) return p;
    }
    return nullptr;
}

void PlayerMovement::AddDescendantsWithTag(engine::GameObject& parent, std::string_view tag,
                                           std::vector<engine::Ref<engine::GameObject>>& list) {
    for (std::size_t i = 0; i < parent.childCount(); ++i) {
        engine::GameObject& child = parent.child(i);
        if (child.compareTag(tag)) list.emplace_back(&child);
        AddDescendantsWithTag(child, tag, list);
    }
}

void PlayerMovement::explode() {
    const glm::vec3 p = transform().position();
    gameObject().setActive(false);
    GameAudio::play(sounds::shatter);
    const glm::vec3 block = blockOrigin(p);
    const std::shared_ptr<engine::Material> material = pieceMaterial();
    for (int x = 0; x < cubesInRow; ++x) {
        for (int y = 0; y < cubesInRow; ++y) {
            for (int z = 0; z < cubesInRow; ++z) createPiece(x, y, z, block, material);
        }
    }
    engine::PhysicsWorld* physics = engine::PhysicsWorld::of(world());
    if (physics == nullptr) return;

    // Only bodies can take the push: the road and the triggers around are left out of the test.
    for (const engine::OverlapHit& hit : physics->overlapSphere(p, explosionRadius, engine::OverlapTargets::Bodies)) {
        if (engine::Rigidbody* body = hit.collider->attachedRigidbody()) {
            body->addExplosionForce(explosionForce, p, explosionRadius, explosionUpward);
        }
    }
}

glm::vec3 PlayerMovement::blockOrigin(glm::vec3 p) const {
    // The block stands on the deck around the body: centred on it across and along the road,
    // its bottom layer resting on the deck. Offset from the body's centre alone, its lower half
    // would start inside the road, whose collider is its top face only, and drop through. The
    // path runs on the deck's top, so its point here gives the deck's height.
    const float half = cubeSize * static_cast<float>(cubesInRow) * 0.5f;
    const float deck = pathCreator ? pathCreator->path().pointAtDistance(distanceTravelled, endOfPathInstruction).y
                                   : p.y - cubeSize;
    const float centreOffset = cubeSize * 0.5f - half;
    // A hair above the deck, so the bottom layer starts touching rather than overlapping it.
    constexpr float clearance = 0.005f;
    return glm::vec3(p.x, deck + half + clearance, p.z) + cubesPivot + glm::vec3(centreOffset, centreOffset, centreOffset);
}

std::shared_ptr<engine::Material> PlayerMovement::pieceMaterial() {
    const GameManager* gm = GameManager::manager.get();
    const int skin = gm != nullptr ? gm->playerIndex : 0;
    if (skin == 0) {
        // Skin 0 keeps its own look: the pieces take the body's material.
        auto* renderer = gameObject().getComponent<engine::MeshRenderer>();
        if (renderer != nullptr && renderer->sharedMaterial()) return renderer->sharedMaterial();
    }
    // One material for the pieces of this shattering, so they draw together.
    auto material = std::make_shared<engine::Material>("Pieces");
    const bool known = skin >= 0 && static_cast<std::size_t>(skin) < playerColor.size();
    material->setColor(known ? Constant::getColor(playerColor[static_cast<std::size_t>(skin)]) : engine::transparentBlack);
    return material;
}

engine::GameObject& PlayerMovement::createPiece(int x, int y, int z, glm::vec3 pos,
                                                const std::shared_ptr<engine::Material>& material) {
    engine::GameObject& piece = world().createObject("Piece", expoldObjects.get());
    piece.addComponent<engine::MeshRenderer>(engine::Primitives::cube(), material);
    piece.transform().setPosition(pos + cubeSize * glm::vec3(x, y, z) - cubesPivot);
    piece.transform().setLocalScale(glm::vec3(cubeSize));
    // The rigid body first, so the collider's body is built moving at once rather than built
    // still and rebuilt when the rigid body arrives. No swept collision: thrown at most about
    // 17 m/s, a piece moves under 0.3 m a step, less than its own 0.5 m, so the discrete test
    // always meets the deck (no piece went through on any shipped road without sweeping, and
    // sweeping doubled the worst frames after a hit).
    piece.addComponent<engine::Rigidbody>(engine::RigidbodySettings{.mass = cubeSize});
    piece.addComponent<engine::BoxCollider>();
    return piece;
}

void PlayerMovement::continueGame() {
    Speed = 0.0f;
    isPlaying = false;
    if (expoldObjects) {
        for (std::size_t i = 0; i < expoldObjects->childCount(); ++i) world().destroy(expoldObjects->child(i));
    }
    if (!pathCreator) return;
    distanceTravelled -= 4.0f;
    if (LevelManager* level = LevelManager::manager.get()) {
        level->setLevelProgress(endPointDistance > 0.0f ? 1.0f - (endPointDistance - distanceTravelled) / endPointDistance
                                                        : 0.0f);
    }
    placeAt(distanceTravelled);
    gameObject().setActive(true);
}

}  // namespace quorbel
