#pragma once
// Private to the physics module: include from its .cpp files only (it brings in Bullet).
//
// The Bullet side of a PhysicsWorld: the dynamics world and one PhysicsBody per collider in
// it. It moves poses between transforms and bodies and runs single sub-steps; the frame
// logic (accumulator, delivery) lives in PhysicsWorld.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include <glm/vec3.hpp>

#include "platform/physics/detail/DynamicsWorld.hpp"
#include "platform/physics/detail/PhysicsBody.hpp"
#include "platform/physics/detail/TriggerTracker.hpp"

namespace engine {

class Collider;
class Rigidbody;
class World;

class BulletScene {
public:
    BulletScene(World& world, glm::vec3 gravity);
    /// Takes every body out and clears the colliders' links to them.
    ~BulletScene();
    BulletScene(const BulletScene&) = delete;
    BulletScene& operator=(const BulletScene&) = delete;

    /// Gives `collider` a body at its object's pose; nothing when it has one or its shape is bad.
    void add(Collider& collider);
    /// Takes `collider`'s body out of the world; nothing when it has none.
    void remove(Collider& collider);
    /// Rebuilds `collider`'s body, keeping a dynamic body's velocities.
    void rebuild(Collider& collider);
    /// Drops the body kept for `collider` while it is out of the world, if any.
    void forgetKept(const Collider& collider);

    /// Teleports every body whose object's pose or scale changed since physics last saw it;
    /// a trigger far from every dynamic body waits, unless `everything` (a query, which may
    /// ask about any of them).
    void pushMovedTransforms(bool everything = false);
    /// Brings the broadphase boxes of bodies teleported since the last step up to date (all of
    /// them with `awakeToo`, for a query; before a step only the static and the sleeping ones,
    /// as the step does the rest).
    void updateMovedAabbs(bool awakeToo);
    /// Runs one sub-step of `seconds` and records the trigger touches after it.
    void subStep(float seconds);
    /// Writes every dynamic body's pose back to its object's transform.
    void pullDynamicBodies();

    glm::vec3 gravity() const { return gravity_; }
    /// Sets the gravity of every body that uses it, asleep or not.
    void setGravity(glm::vec3 gravity);

    TriggerTracker& triggers() { return triggers_; }
    btDiscreteDynamicsWorld& dynamics() { return dynamics_; }
    World& world() { return world_; }

private:
    void teleport(PhysicsBody& body, glm::vec3 position, glm::quat rotation);
    void rescale(PhysicsBody& body, glm::vec3 scale);
    void insert(PhysicsBody& body);
    void deferAabb(PhysicsBody& body);
    void take(PhysicsBody& body);
    /// The body kept for `collider` while it was out, made ready to go back in at the object's
    /// pose; nullptr when there is none or it no longer fits (another binding, scale, kind).
    std::unique_ptr<PhysicsBody> takeKept(Collider& collider, const Rigidbody* rigidbody);

    World& world_;
    glm::vec3 gravity_;
    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    DynamicsWorld dynamics_;
    std::vector<std::unique_ptr<PhysicsBody>> bodies_;
    /// Dynamic bodies kept while their objects are inactive, by collider (keepBodyWhileInactive);
    /// an empty entry for one taken back (forgetKept() drops the entry).
    std::unordered_map<std::uint64_t, std::unique_ptr<PhysicsBody>> kept_;
    /// Teleported since the last step or query, boxes not yet updated.
    std::vector<PhysicsBody*> pendingAabbs_;
    TriggerTracker triggers_;
    int triggerCount_ = 0;
};

}  // namespace engine
