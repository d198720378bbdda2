#include "scenes/LevelHudNearMiss.hpp"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

#include "level/PlayerMovement.hpp"
#include "platform/core/Mesh.hpp"
#include "platform/core/World.hpp"
#include "platform/graphics/MeshRenderer.hpp"
#include "platform/ui/UIText.hpp"
#include "run/LevelManager.hpp"
#include "sound/GameAudio.hpp"

namespace quorbel {

float LevelHudNearMiss::gapTo(const engine::MeshBounds& box, const glm::mat4& toWorld, glm::vec3 centre, float radius) {
    // The nearest point of the box, found in its own frame (rotated obstacles turn it).
    const glm::vec3 local(glm::inverse(toWorld) * glm::vec4(centre, 1.0f));
    const glm::vec3 nearest(toWorld * glm::vec4(glm::clamp(local, box.min, box.max), 1.0f));
    return glm::length(centre - nearest) - radius;
}

void LevelHudNearMiss::collectObstacles() {
    // Hidden ones too, as a group may show during the run. Collected again only when the scene
    // gained objects or tags (the level builds its obstacles with it), so a running frame does
    // not search the whole scene.
    obstacles_.clear();
    for (const auto& root : world().roots()) {
        root->forEachInTree([&](engine::GameObject& o) {
            if (!o.compareTag("Obstacle")) return;
            Obstacle& obstacle = obstacles_.emplace_back();
            obstacle.object = &o;
            obstacle.renderer = o.getComponent<engine::MeshRenderer>();
        });
    }
    collectedAt_ = world().objectsVersion();
}

float LevelHudNearMiss::gapWithin(Obstacle& obstacle, const engine::GameObject& object, glm::vec3 centre, float radius) {
    engine::MeshRenderer* renderer = obstacle.renderer.get();
    if (renderer == nullptr || renderer->isBeingDestroyed()) {
        renderer = object.getComponent<engine::MeshRenderer>();
        obstacle.renderer = renderer;
    }
    if (renderer == nullptr || !renderer->mesh) return 1e9f;
    if (renderer->mesh.get() != obstacle.mesh) {
        obstacle.mesh = renderer->mesh.get();
        obstacle.box = obstacle.mesh->bounds();
        obstacle.reach = glm::length(glm::max(glm::abs(obstacle.box.min), glm::abs(obstacle.box.max)));
    }
    // Most obstacles are far, and many turn: a ball round the box (from the nearest level whose
    // pose is known) tells them without computing their pose, their matrix's inverse and the
    // clamp. The gap is at least that ball's; a little room covers the rounding.
    const engine::Transform::Ball ball = object.transform().boundingBall(obstacle.reach);
    const float atLeast = glm::length(centre - ball.centre) - ball.radius - radius;
    if (atLeast >= watch + 0.05f) return atLeast;
    const glm::mat4 toWorld = object.transform().localToWorld();
    return gapTo(obstacle.box, toWorld, centre, radius);
}

void LevelHudNearMiss::watchObstacles(glm::vec3 centre, float radius) {
    if (collectedAt_ != world().objectsVersion()) collectObstacles();
    for (Watched& w : watched_) w.gap = 1e9f;
    for (Obstacle& obstacle : obstacles_) {
        engine::GameObject* object = obstacle.object.get();
        if (object == nullptr || !object->activeInHierarchy()) continue;
        const float gap = gapWithin(obstacle, *object, centre, radius);
        // Out of reach: a watched one passes below, an unwatched one stays unwatched.
        if (gap >= watch) continue;
        auto it = std::find_if(watched_.begin(), watched_.end(), [&](const Watched& w) { return w.obstacle.get() == object; });
        if (it == watched_.end()) {
            watched_.push_back({object, gap, gap});
            continue;
        }
        it->closest = std::min(it->closest, gap);
        it->gap = gap;
    }
    // Passed (out of reach again, hidden or gone): a pass within a hair that didn't touch is a
    // near miss.
    std::erase_if(watched_, [&](const Watched& w) {
        if (w.gap < watch) return false;
        if (w.obstacle.get() != nullptr && w.closest > 0.0f && w.closest < hair) {
            ++count_;
            sincePopup_ = 0.0f;
            GameAudio::play(sounds::nearMiss);
        }
        return true;
    });
}

void LevelHudNearMiss::showPopup(float dt) {
    if (!popup) return;
    if (sincePopup_ < 0.0f) {
        popup->gameObject().setActive(false);
        return;
    }
    sincePopup_ += dt;
    const float t = sincePopup_ / popupSeconds;
    popup->gameObject().setActive(t < 1.0f);
    // Pops in larger, settles, and fades over its last half.
    const float scale = 1.0f + 0.35f * std::max(0.0f, 1.0f - 6.0f * t);
    popup->gameObject().transform().setLocalScale(glm::vec3(scale));
    popup->color.w = std::clamp(2.0f * (1.0f - t), 0.0f, 1.0f);
    if (t >= 1.0f) sincePopup_ = -1.0f;
}

void LevelHudNearMiss::lateUpdate() {
    const LevelManager* level = LevelManager::manager.get();
    const PlayerMovement* body = PlayerMovement::movement.get();
    const bool running = level != nullptr && body != nullptr && level->isGameStart && !level->isGamePaused &&
                         !level->isFlashed && !body->isGameOver && body->gameObject().activeInHierarchy();
    if (running) {
        const glm::vec3 scale = body->transform().lossyScale();
        watchObstacles(body->transform().position(), 0.5f * std::max({scale.x, scale.y, scale.z}));
    } else {
        // A hit, a flash (it smashes what it touches) or a stop: nothing passed narrowly.
        watched_.clear();
    }
    showPopup(world().time().unscaledDeltaTime());
}

}  // namespace quorbel
