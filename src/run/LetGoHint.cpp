/*
 * Places the stripe on the first update, then compares the runner's distance with it each frame to
 * switch the label. Having no GameManager, a level past the teaching ones, a failed placement or a
 * release during the run all lead to dismiss().
 */
#include "run/LetGoHint.hpp"

#include <algorithm>
#include <limits>

#include "level/PlayerMovement.hpp"
#include "platform/core/World.hpp"
#include "platform/path/BezierPathComponent.hpp"
#include "run/LevelManager.hpp"
#include "services/GameManager.hpp"

namespace quorbel {

void LetGoHint::start() {
    if (label) label->setActive(false);
    const GameManager* gm = GameManager::manager.get();
    // levelIncrement counts from 0, so 0, 1 and 2 teach and 3 dismisses.
    if (gm == nullptr || gm->levelIncrement >= teachingLevels) dismiss();
}

void LetGoHint::update() {
    // Waits for update because LevelManager hides the obstacle groups in awake and picks the shown
    // set in start.
    if (!placed_ && !place()) {
        dismiss();
        return;
    }
    const LevelManager* level = LevelManager::manager.get();
    if (level != nullptr && level->isRunStarted && !world().input().pointerHeld()) {
        dismiss();
        return;
    }
    // The line comes up once the run is under way (the start line has gone by then).
    const PlayerMovement* body = PlayerMovement::movement.get();
    if (label && body != nullptr && level != nullptr) {
        const float d = body->distanceTravelled;
        // With at_ at 33, the label shows between 5 and 34.
        label->setActive(level->isRunStarted && d > at_ - announce && d < at_ + 1.0f);
    }
}

bool LetGoHint::place() {
    const LevelManager* level = LevelManager::manager.get();
    if (level == nullptr || !level->Obstacles || !pathCreator) return false;
    const engine::VertexPath& path = pathCreator->path();
    float first = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < level->Obstacles->childCount(); ++i) {
        const engine::GameObject& group = level->Obstacles->child(i);
        if (group.activeSelf()) first = std::min(first, path.closestDistanceTo(group.transform().position()));
    }
    if (first == std::numeric_limits<float>::max()) return false;
    // An obstacle at 40 gives 33; one at 5 gives 2, not a negative distance.
    at_ = std::max(2.0f, first - lead);
    const glm::vec3 point = path.pointAtDistance(at_, engine::EndOfPathInstruction::Stop);
    const glm::quat along = path.rotationAtDistance(at_, engine::EndOfPathInstruction::Stop);
    // Flat on the deck, square across the road's heading.
    glm::quat heading(along.w, 0.0f, along.y, 0.0f);
    // Dropping x and z shortens the quaternion, so it needs rescaling; near zero, identity avoids
    // the division.
    const float length = glm::length(heading);
    transform().setPosition(point);
    transform().setRotation(length > 1e-6f ? heading / length : glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    placed_ = true;
    return true;
}

void LetGoHint::dismiss() {
    if (label) label->setActive(false);
    gameObject().setActive(false);
}

}  // namespace quorbel
