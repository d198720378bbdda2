/*
 * Simulates particles in a vector kept in order of birth. Each update first ages, moves and
 * removes the living ones, then emits new ones, so a newborn stays at the origin with age 0 until
 * the next update. The steady rate and bursts both go through emit().
 */
#include "platform/effects/ParticleEffect.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"

namespace engine {

namespace {

/// A uniformly distributed unit vector: two draws.
glm::vec3 randomDirection(Random& random) {
    const float z = random.range(-1.0f, 1.0f);
    const float angle = random.range(0.0f, 2.0f * std::numbers::pi_v<float>);
    const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {ring * std::cos(angle), ring * std::sin(angle), z};
}

}  // namespace

// Settings are listed by hand, so a new one must be added here too. random_ is left out: a copy
// starts from the default seed, even if seed() was called on the source.
ParticleEffect::ParticleEffect(const ParticleEffect& other)
    : Cloneable(other), colorOverLifetimeEnabled(other.colorOverLifetimeEnabled),
      colorOverLifetime(other.colorOverLifetime), startColor(other.startColor), emissionRate(other.emissionRate),
      lifetime(other.lifetime), startSize(other.startSize), startSpeed(other.startSpeed),
      maxParticles(other.maxParticles), acceleration(other.acceleration), material(other.material) {}

void ParticleEffect::clear() {
    particles_.clear();
    pending_ = 0.0f;
}

Color ParticleEffect::colorOf(const Particle& particle) const {
    if (!colorOverLifetimeEnabled) return startColor;
    // A zero lifetime counts as fully aged, which avoids dividing by zero.
    const float t = particle.lifetime > 0.0f ? particle.age / particle.lifetime : 1.0f;
    return startColor * colorOverLifetime.evaluate(t);
}

void ParticleEffect::update() {
    const float dt = world().time().deltaTime();
    const glm::vec3 gain = acceleration * dt;
    std::erase_if(particles_, [dt, gain](Particle& p) {
        p.age += dt;
        p.velocity += gain;
        p.position += p.velocity * dt;
        return p.age >= p.lifetime;
    });
    if (lifetime > 0.0f && emissionRate > 0.0f) emit(emissionRate * dt);
}

void ParticleEffect::emit(float count) {
    Random& random = random_;
    pending_ += count;
    const glm::vec3 origin = transform().position();
    // At 40 a second and a 0.02 s step, count is 0.8: the first frame emits nothing, the second
    // reaches 1.6, emits one and keeps 0.6.
    while (pending_ >= 1.0f) {
        pending_ -= 1.0f;
        // The particle is still paid for when full, so no backlog bursts out once room appears.
        if (static_cast<int>(particles_.size()) >= maxParticles) continue;
        const glm::vec3 direction = randomDirection(random);
        particles_.push_back({origin, direction * startSpeed, 0.0f, lifetime, startSize});
    }
}

void ParticleEffect::burst(int count) {
    if (count <= 0) return;
    // Whole particles only: the fraction carried between frames stays the steady rate's.
    const float carried = pending_;
    pending_ = 0.0f;
    emit(static_cast<float>(count));
    pending_ = carried;
}

void ParticleEffect::onDisable() { clear(); }

}  // namespace engine
