// PlayerMovement: touching obstacles — the body shatters into cubes, or in the flashed state
// the obstacle group does — and the continue after a rewarded video. (Movement is in
// PlayerMovement.cpp.)

#include <algorithm>

#include "ghost/GhostRace.hpp"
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
        // A tagged child is listed and still searched below, so nested tagged objects are found
        // too, parents ahead of their children.
        if (child.compareTag(tag)) list.emplace_back(&child);
        AddDescendantsWithTag(child, tag, list);
    }
}

void PlayerMovement::explode() {
    const glm::vec3 p = transform().position();
    gameObject().setActive(false);
    GameAudio::play(sounds::shatter);
    buildPieces();
    const glm::vec3 block = blockOrigin(p);
    const std::shared_ptr<engine::Material> material = pieceMaterial();
    std::size_t next = 0;
    for (int x = 0; x < cubesInRow; ++x) {
        for (int y = 0; y < cubesInRow; ++y) {
            for (int z = 0; z < cubesInRow; ++z) {
                if (engine::GameObject* piece = pieces_[next++].get()) {
                    armPiece(*piece, block + cubeSize * glm::vec3(x, y, z) - cubesPivot, material);
                }
            }
        }
    }
    // The pieces are the only bodies physics moves in a level (the body itself is gone), so
    // the push goes to them straight: each takes it by its own distance from the centre, and
    // one beyond the radius none, as a sphere query over the level would have found them.
    for (const auto& piece : pieces_) {
        engine::Rigidbody* body = piece ? piece->getComponent<engine::Rigidbody>() : nullptr;
        if (body != nullptr) body->addExplosionForce(explosionForce, p, explosionRadius, explosionUpward);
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
        // A body without a renderer or material falls through to the coloured material below,
        // where skin 0 takes the table's first colour.
        if (renderer != nullptr && renderer->sharedMaterial()) return renderer->sharedMaterial();
    }
    // One material for the pieces of this shattering, so they draw together.
    auto material = std::make_shared<engine::Material>("Pieces");
    // The range is checked before indexing: the constructor's table has 13 entries, so skins 0 to
    // 12 have a colour and 13 gets transparent black.
    const bool known = skin >= 0 && static_cast<std::size_t>(skin) < playerColor.size();
    material->setColor(known ? Constant::getColor(playerColor[static_cast<std::size_t>(skin)]) : engine::transparentBlack);
    return material;
}

void PlayerMovement::buildPieces() {
    const auto count = static_cast<std::size_t>(std::max(cubesInRow, 0));
    if (pieces_.size() == count * count * count) return;
    pieces_.clear();
    for (std::size_t i = 0; i < count * count * count; ++i) {
        engine::GameObject& piece = createPiece();
        // Woken once and put away at once: its parts wake and its physics body is built now,
        // with the level, and kept for the hit (keepBodyWhileInactive).
        piece.setActive(true);
        piece.setActive(false);
        pieces_.emplace_back(&piece);
    }
}

engine::GameObject& PlayerMovement::createPiece() {
    engine::GameObject& piece = world().createObject("Piece", expoldObjects.get());
    // Put away before its parts are added: they wake with it, at the hit.
    piece.setActive(false);
    piece.addComponent<engine::MeshRenderer>(engine::Primitives::cube(), nullptr);
    piece.transform().setLocalScale(glm::vec3(cubeSize));
    // The rigid body first, so the collider's body is built moving at once rather than built
    // still and rebuilt when the rigid body arrives. No swept collision: thrown at most about
    // 17 m/s, a piece moves under 0.3 m a step, less than its own 0.5 m, so the discrete test
    // always meets the deck (no piece went through on any shipped road without sweeping, and
    // sweeping doubled the worst frames after a hit).
    // Its body is kept while it is put away, so a hit only puts it back into the world.
    piece.addComponent<engine::Rigidbody>(engine::RigidbodySettings{.mass = cubeSize, .keepBodyWhileInactive = true});
    piece.addComponent<engine::BoxCollider>();
    return piece;
}

void PlayerMovement::armPiece(engine::GameObject& piece, glm::vec3 position,
                              const std::shared_ptr<engine::Material>& material) {
    // A piece still out from an earlier hit is put away first, so it comes back as a fresh
    // body at its new place rather than one physics has yet to be told was moved.
    piece.setActive(false);
    piece.transform().setPosition(position);
    piece.transform().setRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (auto* renderer = piece.getComponent<engine::MeshRenderer>()) renderer->setMaterial(material);
    // At rest until the explosion throws it: an earlier hit's motion was kept when it was put away.
    if (auto* body = piece.getComponent<engine::Rigidbody>()) {
        body->setVelocity(glm::vec3(0.0f));
        body->setAngularVelocity(glm::vec3(0.0f));
    }
    piece.setActive(true);
}

void PlayerMovement::continueGame() {
    Speed = 0.0f;
    isPlaying = false;
    // The pieces are put away, ready for the next hit.
    for (const auto& piece : pieces_) {
        if (piece) piece->setActive(false);
    }
    if (!pathCreator) return;
    distanceTravelled -= 4.0f;
    if (GhostRace* race = GhostRace::race.get()) race->bodyContinued();
    if (LevelManager* level = LevelManager::manager.get()) {
        level->setLevelProgress(endPointDistance > 0.0f ? 1.0f - (endPointDistance - distanceTravelled) / endPointDistance
                                                        : 0.0f);
    }
    placeAt(distanceTravelled);
    gameObject().setActive(true);
}

}  // namespace quorbel
