#pragma once
// A small particle effect, simulated on the main thread so the renderer and tests read the
// same particles. It plays while its object is active: each update() emits `emissionRate`
// particles a second (up to `maxParticles` alive) at the object's world position, each flying
// out in a random direction at `startSpeed`, and ages and moves the living ones. Directions
// come from the effect's own fixed-seed Random, so the same frames give the same particles and
// a cosmetic effect never changes what the game's own random draws give.
// Particles live in world space (they stay behind a moving object) and vanish when the
// object is deactivated.

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Behaviour.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/Color.hpp"
#include "platform/effects/Gradient.hpp"

namespace engine {

class Material;

/// One living particle.
struct Particle {
    glm::vec3 position{0.0f};  ///< world position
    glm::vec3 velocity{0.0f};  ///< world units per second
    float age = 0.0f;          ///< seconds since it was emitted
    float lifetime = 1.0f;     ///< seconds it lives in all
    float size = 0.1f;         ///< diameter in world units
};

class ParticleEffect : public Cloneable<ParticleEffect, Behaviour> {
public:
    ParticleEffect() = default;
    /// A copy with the same settings and no particles.
    ParticleEffect(const ParticleEffect& other);

    /// The living particles, oldest first.
    const std::vector<Particle>& particles() const { return particles_; }
    /// Removes every particle.
    void clear();
    /// Emits `count` particles at once (a burst), on top of the steady rate.
    void burst(int count);
    /// Restarts the effect's own directions from `seed` (effects side by side that should
    /// not throw their particles the same ways).
    void seed(std::uint64_t seed) { random_.seed(seed); }
    /// Colour of `particle` now: startColor, times the colour-over-lifetime gradient at its
    /// age / lifetime when that is enabled.
    Color colorOf(const Particle& particle) const;

    /// Whether colorOverLifetime tints particles as they age.
    bool colorOverLifetimeEnabled = false;
    /// Tint over a particle's life, 0 at birth to 1 at death.
    Gradient colorOverLifetime;
    /// Colour every particle starts with.
    Color startColor{1.0f};
    /// Particles emitted per second.
    float emissionRate = 40.0f;
    /// Seconds a particle lives.
    float lifetime = 0.5f;
    /// Diameter a particle is born with, in world units.
    float startSize = 0.15f;
    /// Speed a particle is born with, in world units per second.
    float startSpeed = 1.5f;
    /// Most particles alive at once; while full, new particles are skipped.
    int maxParticles = 100;
    /// Added to every particle's velocity each second (gravity, for confetti that falls).
    glm::vec3 acceleration{0.0f};
    /// Shared material the particles are drawn with; nullptr draws nothing.
    std::shared_ptr<Material> material;

protected:
    void update() override;
    void onDisable() override;

private:
    void emit(float count);

    std::vector<Particle> particles_;
    float pending_ = 0.0f;  // fraction of a particle carried over between frames
    Random random_{0x9e3779b97f4a7c15ull};
};

}  // namespace engine
