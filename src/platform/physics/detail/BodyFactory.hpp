#pragma once
// Private to the physics module: include from its .cpp files only (it brings in Bullet).
//
// Turns a collider (and the Rigidbody driving it, if any) into a Bullet shape and collision
// object, and applies a Rigidbody's settings to the Bullet body. Collision groups decide who
// meets whom: bodies meet everything, static colliders meet dynamic bodies only, triggers
// meet bodies only (never statics or other triggers), kinematic bodies meet dynamic bodies
// and triggers.

#include <memory>

#include <glm/vec3.hpp>

#include "platform/physics/RigidbodySettings.hpp"
#include "platform/physics/detail/PhysicsBody.hpp"

namespace engine {

class Collider;
class Log;
class Rigidbody;

class BodyFactory {
public:
    /// Collision group and mask of a body.
    struct Filter {
        int group = 0;
        int mask = 0;
    };

    /// The Rigidbody that drives `collider`: the object's enabled Rigidbody when `collider` is
    /// its first enabled solid box or sphere; nullptr otherwise.
    static Rigidbody* bindingFor(const Collider& collider);
    /// A body for `collider` at its object's current pose, or nullptr (logged) when its
    /// shape can't be built. Not yet in any Bullet world.
    static std::unique_ptr<PhysicsBody> build(Collider& collider, Rigidbody* rigidbody, Log& log);
    /// The groups `body` belongs to and meets.
    static Filter filterFor(const PhysicsBody& body);
    /// Applies mass, factors, damping, sleeping, CCD and gravity; call once the body is in
    /// the Bullet world (adding a body overwrites its gravity).
    static void applySettings(PhysicsBody& body, const RigidbodySettings& settings, glm::vec3 gravity, Log& log);
    /// Sets the shape's scale for an object of world scale `scale` (box and sphere only).
    static void scaleShape(PhysicsBody& body, glm::vec3 scale);

private:
    static std::unique_ptr<btCollisionShape> makeConvexShape(const Collider& collider, Log& log);
    static bool attachMesh(PhysicsBody& body, const Collider& collider, Log& log);
};

}  // namespace engine
