#pragma once
// The physics stage of a World, on Bullet (which never shows outside this module's .cpp
// files). Install one with PhysicsWorld::install(world); colliders and rigid bodies join it
// while they are enabled on active objects.
//
// Each frame, step() runs, in order:
//   1. push: every collider whose object's world pose differs from what physics last wrote or
//      read is teleported there (static and kinematic colliders follow their objects; a moved
//      dynamic body keeps its velocity and is woken, so no sleeping body misses a teleport);
//   2. fixed sub-steps of scaled game time (an accumulator; none at time scale 0);
//   3. pull: awake dynamic bodies write their pose back to their transforms;
//   4. trigger delivery (below).
//
// Trigger contacts: after every sub-step the contact manifolds are scanned for points at
// distance ≤ 0 between a trigger and a body. A pair is reported the first time it touches;
// it is reported again only after it stopped touching (or one side left the world). Reports
// are collected during the step and delivered after it, in the order found, first to the
// trigger's object (onTriggerEnter(the body's collider)) then to the body's object
// (onTriggerEnter(the trigger)), to every enabled behaviour of an active object that is not
// being destroyed, checked again before each call, so a handler may destroy or deactivate
// anything. The Collider& passed is valid only during the call; a report whose receiver went
// inactive or was destroyed during delivery is dropped, not kept for later.

#include <memory>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/PhysicsStage.hpp"
#include "platform/physics/OverlapHit.hpp"
#include "platform/physics/PhysicsSettings.hpp"
#include "platform/physics/RaycastHit.hpp"

namespace engine {

class World;
class GameObject;
class Collider;
class BulletScene;

class PhysicsWorld final : public PhysicsStage {
public:
    /// A physics world for `world` (not installed; see install()).
    explicit PhysicsWorld(World& world, PhysicsSettings settings = {});
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Makes a physics world, installs it as `world`'s physics stage (replacing any other) and
    /// adds the colliders already enabled there. The world owns it.
    static PhysicsWorld& install(World& world, PhysicsSettings settings = {});
    /// The physics world installed in `world`, or nullptr when there is none.
    static PhysicsWorld* of(World& world);

    /// One frame of `seconds` scaled game time: push, sub-steps, pull, trigger delivery.
    void step(float seconds) override;
    /// Drops the time left over from the last scene's frames: at a time scale other than 1 it
    /// would shift where the new scene's sub-steps fall.
    void sceneChanged() override { accumulator_ = 0.0; }
    const void* stageType() const override;

    /// The world's gravity in m/s².
    glm::vec3 gravity() const;
    /// Changes the gravity for every body that uses it.
    void setGravity(glm::vec3 gravity);
    const PhysicsSettings& settings() const { return settings_; }
    /// Sub-steps the last step() ran.
    int lastSubSteps() const { return lastSubSteps_; }

    /// Every collider (solid and trigger; only Rigidbody-driven ones for OverlapTargets::Bodies)
    /// whose shape really overlaps or touches the sphere, each once. Objects moved since the
    /// last step are pushed first, so answers are current.
    std::vector<OverlapHit> overlapSphere(glm::vec3 centre, float radius, OverlapTargets targets = OverlapTargets::All);
    /// The first collider hit by the ray from `origin` along `direction` within `maxDistance`,
    /// or nothing. Triggers are skipped unless `hitTriggers`.
    std::optional<RaycastHit> raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                      bool hitTriggers = false);

    // --- engine internals (called by the components) ------------------------------------------
    /// Gives an enabled collider its body.
    void addCollider(Collider& collider);
    /// Takes a collider's body out of the world (nothing when it has none).
    void removeCollider(Collider& collider);
    /// Rebuilds a collider's body when it has one (shape or trigger flag changed).
    void rebuildCollider(Collider& collider);
    /// Drops the body kept for an inactive collider (RigidbodySettings::keepBodyWhileInactive).
    void forgetKeptBody(Collider& collider);
    /// Rebuilds the bodies of `object`'s colliders whose Rigidbody binding changed.
    void rigidbodyChanged(GameObject& object);

private:
    void deliverTriggers();

    World& world_;
    PhysicsSettings settings_;
    std::unique_ptr<BulletScene> scene_;
    double accumulator_ = 0.0;
    int lastSubSteps_ = 0;
};

}  // namespace engine
