/*
 * Eases one value, amount_, towards a target read from the level's meter, and drives the camera's
 * view and the halo's emission from it. build() makes the two effects and wires them to the
 * behaviour, start() records the resting field of view, and lateUpdate() does the rest each frame.
 * The sparks and the buzz hang on the change into the flashed state, which flashed_ remembers
 * between frames.
 */
#include "scenes/LevelHudFlashFeel.hpp"

#include <algorithm>
#include <memory>

#include <glm/common.hpp>

#include "level/PlayerMovement.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/device/Device.hpp"
#include "platform/effects/Gradient.hpp"
#include "platform/effects/ParticleEffect.hpp"
#include "platform/graphics/Camera.hpp"
#include "platform/graphics/Material.hpp"
#include "run/LevelManager.hpp"
#include "scenes/LevelHudHitFeedback.hpp"

namespace quorbel {

namespace {

/// An additive effect that fades out over each particle's life.
engine::ParticleEffect& glowEffect(engine::World& world, const char* name, std::shared_ptr<engine::Material> material) {
    engine::GameObject& object = world.createObject(name);
    auto& effect = object.addComponent<engine::ParticleEffect>();
    effect.material = std::move(material);
    // Silent by default: lateUpdate() raises the halo's rate, while the sparks stay at zero and
    // come only from burst().
    effect.emissionRate = 0.0f;
    effect.colorOverLifetimeEnabled = true;
    effect.colorOverLifetime.setKeys({}, {{1.0f, 0.0f}, {0.0f, 1.0f}});
    return effect;
}

}  // namespace

LevelHudFlashFeel& LevelHudFlashFeel::build(engine::GameObject& host, engine::Camera* camera) {
    engine::World& world = host.world();
    // Both effects share this material, so the tint set through the halo colours the sparks too.
    auto material = std::make_shared<engine::Material>("FlashGlow");
    material->additive = true;
    material->unlit = true;
    engine::ParticleEffect& halo = glowEffect(world, "FlashHalo", material);
    halo.lifetime = 0.16f;
    halo.startSize = 2.2f;
    halo.startSpeed = 0.4f;
    halo.startColor = engine::Color(1.0f, 1.0f, 1.0f, 0.22f);
    // Room to spare: 70 particles a second living 0.16 s keep about 11 alive at full amount.
    halo.maxParticles = 24;
    halo.seed(0x6a09e667u);
    engine::ParticleEffect& sparks = glowEffect(world, "FlashBurst", material);
    sparks.lifetime = 0.45f;
    sparks.startSize = 0.35f;
    sparks.startSpeed = 9.0f;
    sparks.startColor = engine::Color(1.0f, 1.0f, 1.0f, 0.9f);
    sparks.maxParticles = burstSparks;
    sparks.seed(0xbb67ae85u);
    auto& feel = host.addComponent<LevelHudFlashFeel>();
    feel.camera = camera;
    feel.halo = &halo;
    feel.burst = &sparks;
    return feel;
}

void LevelHudFlashFeel::start() {
    if (camera) baseFieldOfView_ = camera->fieldOfView;
}

void LevelHudFlashFeel::lateUpdate() {
    const LevelManager* level = LevelManager::manager.get();
    const PlayerMovement* body = PlayerMovement::movement.get();
    const bool flashed = level != nullptr && level->isFlashed && body != nullptr && body->gameObject().activeInHierarchy();
    const float dt = world().time().unscaledDeltaTime();
    // In fast at the flash's start; out with the meter as it drains, so its end fades.
    const float target = flashed ? std::clamp(level->currentValue / 40.0f, 0.0f, 1.0f) : 0.0f;
    const float rise = dt / riseSeconds;
    // A full rise takes 0.18 s and a full fall at least 0.36 s; min and max stop the step from
    // overshooting the target.
    amount_ = target > amount_ ? std::min(target, amount_ + rise) : std::max(target, amount_ - 0.5f * rise);
    const bool still = reducedMotion(world());
    // Set from the resting view, so nothing adds up over frames. The curve eases out: an amount of
    // 0.5 gives 0.75 of the widening, 6.75 degrees.
    if (camera && baseFieldOfView_ > 0.0f && !still) camera->fieldOfView = baseFieldOfView_ + widening * amount_ * (2.0f - amount_);
    if (body != nullptr) {
        const glm::vec3 at = body->transform().position();
        if (halo) halo->transform().setPosition(at);
        if (burst) burst->transform().setPosition(at);
    }
    // The effects glow in the body's own colour, lightened.
    const engine::Color tint = level != nullptr && level->player ? level->player->color() : engine::Color(1.0f);
    if (halo && halo->material) halo->material->setColor(engine::Color(glm::mix(glm::vec3(tint), glm::vec3(1.0f), 0.35f), 1.0f));
    if (halo) halo->emissionRate = flashed ? haloRate * amount_ : 0.0f;
    // True only on the frame the flash begins, after the burst has been moved to the body. Reduced
    // motion drops the sparks but keeps the buzz.
    if (flashed && !flashed_) {
        if (burst && !still) burst->burst(burstSparks);
        if (engine::Device* device = world().service<engine::Device>()) device->vibrate(buzzMilliseconds, 0.5f);
    }
    flashed_ = flashed;
}

}  // namespace quorbel
