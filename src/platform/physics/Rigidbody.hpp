#pragma once
// A Rigidbody makes the first enabled collider on its object a moving body: dynamic (gravity,
// contacts and forces move it, and the physics step writes its pose back to the transform)
// or kinematic (it follows its transform and pushes dynamic bodies).
//
// Game code may still set the transform of a dynamic body: the next physics step teleports
// the body there and keeps its velocity, so a body moved along x/z by code keeps falling and
// resting under physics (lock its x/z motion with the linear factor and set neverSleep).
//
// Settings and velocities set before the body exists (object inactive, no collider yet) are
// kept and applied when it joins the world.

#include <glm/vec3.hpp>

#include "platform/core/Component.hpp"
#include "platform/physics/RigidbodySettings.hpp"

namespace engine {

struct PhysicsBody;
class BulletScene;

class Rigidbody : public Cloneable<Rigidbody, Component> {
public:
    /// A body with the given options.
    explicit Rigidbody(RigidbodySettings settings = {});

    const RigidbodySettings& settings() const { return settings_; }
    float mass() const { return settings_.mass; }
    void setMass(float mass);
    bool useGravity() const { return settings_.useGravity; }
    void setUseGravity(bool use);
    bool isKinematic() const { return settings_.isKinematic; }
    /// Switches between kinematic and dynamic; the body is rebuilt.
    void setKinematic(bool kinematic);
    glm::vec3 linearFactor() const { return settings_.linearFactor; }
    void setLinearFactor(glm::vec3 factor);
    glm::vec3 angularFactor() const { return settings_.angularFactor; }
    void setAngularFactor(glm::vec3 factor);
    bool continuousCollision() const { return settings_.continuousCollision; }
    void setContinuousCollision(bool on);
    bool neverSleep() const { return settings_.neverSleep; }
    /// Keeps the body awake for good (true) or lets it sleep when it comes to rest (false).
    void setNeverSleep(bool never);

    /// Linear velocity in m/s (the pending one when the body is not in the world).
    glm::vec3 velocity() const;
    /// Sets the linear velocity and wakes the body.
    void setVelocity(glm::vec3 velocity);
    /// Angular velocity in rad/s about the world axes.
    glm::vec3 angularVelocity() const;
    /// Sets the angular velocity and wakes the body.
    void setAngularVelocity(glm::vec3 velocity);
    /// Wakes the body when it sleeps.
    void wakeUp();
    /// True while the body rests asleep (false when it is not in the world).
    bool isSleeping() const;

    /// An explosion at `centre`: within `radius` of the collider's nearest point the body gets
    /// an impulse of force × (1 − distance / radius) × 1/60 s at that point, pointing away from
    /// the centre lowered by `upwardsModifier` (so pieces lift). A radius of 0 means no falloff.
    /// Nothing happens beyond the radius or while the body is not in the world.
    void addExplosionForce(float force, glm::vec3 centre, float radius, float upwardsModifier = 0.0f);
    /// An instant change of momentum `impulse` (N·s) through the centre of mass.
    void addImpulse(glm::vec3 impulse);

    /// Engine internal: the physics record of the collider this body drives, or nullptr.
    PhysicsBody* physicsBody() const;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class BulletScene;
    void applySettings();

    RigidbodySettings settings_;
    glm::vec3 pendingVelocity_{0.0f};
    glm::vec3 pendingAngularVelocity_{0.0f};
};

}  // namespace engine
