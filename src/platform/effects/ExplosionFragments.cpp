#include "platform/effects/ExplosionFragments.hpp"

#include <algorithm>
#include <utility>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/graphics/Material.hpp"

namespace engine {

ExplosionFragments::ExplosionFragments(const MeshExplosionSettings& settings) : settings_(settings) {}

void ExplosionFragments::add(GameObject& piece, FragmentMotion motion) {
    motion.object = &piece;
    fragments_.push_back(std::move(motion));
}

float ExplosionFragments::fade() const {
    if (!(settings_.lifetime > 0.0f)) return 0.0f;
    const float t = std::clamp(age_ / settings_.lifetime, 0.0f, 1.0f);
    // Eased: the pieces stay clearly visible while they fly and fade out towards the end.
    return 1.0f - t * t;
}

void ExplosionFragments::update() {
    const float dt = world().time().deltaTime();
    if (dt <= 0.0f) return;  // paused: nothing moves, nothing fades
    age_ += dt;
    const float alpha = fade();
    bool anyLeft = false;
    for (FragmentMotion& motion : fragments_) {
        if (!motion.object) continue;  // removed by someone else
        move(motion, dt, alpha);
        anyLeft = true;
    }
    if (alpha <= 0.0f || !anyLeft) world().destroy(gameObject());
}

void ExplosionFragments::move(FragmentMotion& motion, float dt, float alpha) const {
    Transform& t = motion.object->transform();
    motion.velocity.y -= settings_.gravity * dt;
    // The root is never turned or scaled, so local offsets are world offsets.
    t.setLocalPosition(t.localPosition() + motion.velocity * dt);
    t.setLocalRotation(glm::angleAxis(motion.spinSpeed * dt, motion.spinAxis) * t.localRotation());
    if (motion.material) {
        Color c = motion.material->color();
        c.w = motion.startAlpha * alpha;
        motion.material->setColor(c);
    }
}

}  // namespace engine
