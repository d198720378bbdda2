#pragma once
// The flying pieces of one mesh explosion. It sits on the root object the explosion makes; the
// pieces are that root's children, each drawn by its own MeshRenderer with its own copy of the
// exploded object's material. Every update it moves them kinematically (gravity, no physics
// body: cheap and the same every run), turns them, fades their material's alpha from where it
// started to 0 over the lifetime, and then destroys the root and with it every piece.
// Scaled game time: a time scale of 0 holds the pieces where they are.

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Behaviour.hpp"
#include "platform/core/Ref.hpp"
#include "platform/effects/MeshExplosionSettings.hpp"

namespace engine {

class GameObject;
class Material;

/// How one piece moves, and the material it fades.
struct FragmentMotion {
    Ref<GameObject> object;             ///< the piece (a child of the root)
    glm::vec3 velocity{0.0f};           ///< world units per second
    glm::vec3 spinAxis{0.0f, 1.0f, 0.0f};  ///< unit axis, world space
    float spinSpeed = 0.0f;             ///< radians per second
    std::shared_ptr<Material> material;  ///< the piece's own material copy
    float startAlpha = 1.0f;            ///< its alpha at the explosion
};

class ExplosionFragments : public Behaviour {
public:
    /// Pieces that move by `settings` (gravity, lifetime).
    explicit ExplosionFragments(const MeshExplosionSettings& settings);

    /// Takes `piece` (a child of this object) into the flight; `motion.object` is set here.
    void add(GameObject& piece, FragmentMotion motion);

    /// Seconds of game time the pieces have flown.
    float age() const { return age_; }
    /// Share of the starting alpha left: 1 at the explosion, falling to 0 at the lifetime.
    float fade() const;
    /// The pieces, in the order they were added.
    const std::vector<FragmentMotion>& fragments() const { return fragments_; }
    /// The settings the pieces move by.
    const MeshExplosionSettings& settings() const { return settings_; }

protected:
    void update() override;

private:
    void move(FragmentMotion& motion, float dt, float alpha) const;

    MeshExplosionSettings settings_;
    std::vector<FragmentMotion> fragments_;
    float age_ = 0.0f;
};

}  // namespace engine
