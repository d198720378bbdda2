#pragma once
// Shatters the mesh of the object it sits on when the object hears "Explode". The object's
// MeshRenderer mesh is cut in world space (MeshShatter) into at most `settings.maxFragments`
// solid-looking pieces, which fly apart from the object's centre, spin, fall and fade out over
// `settings.lifetime`, then are removed (ExplosionFragments).
//
// The pieces hang from one new root object per explosion, never from the exploding object:
// the game destroys that object at the end of the same frame, and the pieces must outlive it.
// Nothing of the exploding object is kept — the mesh is copied into the pieces, the material
// copied once per piece — so destroying it, or the whole obstacle, changes nothing.
//
// Launch directions and spins come from the component's own fixed-seed Random, so the same
// game gives the same explosions and a cosmetic effect never shifts the game's random draws.
// An object without a MeshRenderer, or with no mesh or no triangles, makes no explosion. The
// object itself is left as it is (hiding or destroying it is the caller's business).

#include <cstdint>
#include <limits>

#include <glm/vec3.hpp>

#include "platform/core/Component.hpp"
#include "platform/core/Random.hpp"
#include "platform/effects/MeshExplosionSettings.hpp"

namespace engine {

class GameObject;

class MeshExplosion : public Cloneable<MeshExplosion, Component> {
public:
    /// An explosion with `settings`.
    explicit MeshExplosion(MeshExplosionSettings settings = {});
    /// A copy with the same settings and a fresh random source.
    MeshExplosion(const MeshExplosion& other);

    /// Shatters the object's mesh now. Returns the new root holding the pieces (valid this
    /// frame; keep a Ref past it), or nullptr when there is nothing to shatter or this
    /// component already exploded this frame (a message broadcast down nested shatterable
    /// parts reaches it more than once).
    GameObject* explode();

    /// How the pieces are cut and fly.
    MeshExplosionSettings settings;

protected:
    void awake() override;

private:
    glm::vec3 launchVelocity(glm::vec3 outward);
    glm::vec3 randomDirection();

    Random random_;
    std::uint64_t explodedFrame_ = std::numeric_limits<std::uint64_t>::max();
};

}  // namespace engine
