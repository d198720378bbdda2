/*
 * Turns the moment a whole body goes inactive into a clock, sinceHit_, that times both the white
 * flash and the camera shake. update() removes the old shake, looks for a hit and advances the
 * clock; lateUpdate() adds a new offset and keeps it in shaken_ for the next update() to subtract.
 */
#include "scenes/LevelHudHitFeedback.hpp"

#include <algorithm>

#include "level/PlayerMovement.hpp"
#include "platform/core/World.hpp"
#include "platform/device/Device.hpp"
#include "platform/ui/UIImage.hpp"
#include "services/GameSettings.hpp"

namespace quorbel {

// A world without GameSettings counts as full motion.
bool reducedMotion(const engine::World& world) {
    const GameSettings* settings = world.service<GameSettings>();
    return settings != nullptr && settings->reducedMotion;
}

void LevelHudHitFeedback::update() {
    // Last frame's shake comes off before the camera follows again.
    if (camera) camera->transform().setPosition(camera->transform().position() - shaken_);
    // Cleared at once, or a frame without shake would subtract the old offset again.
    shaken_ = glm::vec3(0.0f);
    const PlayerMovement* body = PlayerMovement::movement.get();
    const bool whole = body != nullptr && body->gameObject().activeSelf();
    // A body that goes to pieces before the finish was hit (a continue makes it whole again).
    if (bodyWasWhole_ && !whole && body != nullptr && !body->isGameOver) {
        sinceHit_ = 0.0f;
        if (engine::Device* device = world().service<engine::Device>()) device->vibrate(hitBuzzMilliseconds, 1.0f);
    }
    bodyWasWhole_ = whole;
    if (sinceHit_ < 0.0f) return;
    sinceHit_ += world().time().unscaledDeltaTime();
    if (reducedMotion(world())) return;
    // Linear fade: 0.125 s after the hit the alpha is 0.275.
    if (flash) flash->color.w = flashAlpha * std::clamp(1.0f - sinceHit_ / flashSeconds, 0.0f, 1.0f);
}

void LevelHudHitFeedback::lateUpdate() {
    if (!camera || sinceHit_ < 0.0f || sinceHit_ >= shakeSeconds || reducedMotion(world())) return;
    // Falls linearly from 0.3 to nothing, so 0.15 at 0.175 s.
    const float strength = shakeAmplitude * (1.0f - sinceHit_ / shakeSeconds);
    const engine::Transform& t = camera->transform();
    shaken_ = (t.right() * random_.range(-1.0f, 1.0f) + t.up() * random_.range(-1.0f, 1.0f)) * strength;
    camera->transform().setPosition(camera->transform().position() + shaken_);
}

}  // namespace quorbel
