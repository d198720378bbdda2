#include "scenes/LevelHudNearMiss.hpp"

#include <algorithm>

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

float LevelHudNearMiss::gapTo(const engine::GameObject& obstacle, glm::vec3 centre, float radius) {
    const auto* renderer = obstacle.getComponent<engine::MeshRenderer>();
    if (renderer == nullptr || !renderer->mesh) return 1e9f;
    const engine::MeshBounds box = renderer->mesh->bounds();
    const glm::mat4 toWorld = obstacle.transform().localToWorld();
    // The nearest point of the box, found in its own frame (rotated obstacles turn it).
    const glm::vec3 local(glm::inverse(toWorld) * glm::vec4(centre, 1.0f));
    const glm::vec3 nearest(toWorld * glm::vec4(glm::clamp(local, box.min, box.max), 1.0f));
    return glm::length(centre - nearest) - radius;
}

void LevelHudNearMiss::watchObstacles(glm::vec3 centre, float radius) {
    for (engine::GameObject* obstacle : world().findAllWithTag("Obstacle")) {
        if (!obstacle->activeInHierarchy()) continue;
        const float gap = gapTo(*obstacle, centre, radius);
        auto it = std::find_if(watched_.begin(), watched_.end(), [&](const Watched& w) { return w.obstacle.get() == obstacle; });
        if (it == watched_.end()) {
            if (gap < watch) watched_.push_back({obstacle, gap});
            continue;
        }
        it->closest = std::min(it->closest, gap);
    }
    // Passed (out of reach again, or gone): a pass within a hair that didn't touch is a near miss.
    std::erase_if(watched_, [&](const Watched& w) {
        const engine::GameObject* o = w.obstacle.get();
        const float gap = o != nullptr && o->activeInHierarchy() ? gapTo(*o, centre, radius) : 1e9f;
        if (gap < watch) return false;
        if (o != nullptr && w.closest > 0.0f && w.closest < hair) {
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
