#pragma once
// Private to the physics module: include from its .cpp files only (it brings in Bullet).
//
// What the physics world keeps for one collider while it is in the world: its Bullet shape
// and collision object (a btRigidBody when a Rigidbody drives it), and the object pose that
// physics last wrote or read, so a pose that differs is known to have been moved by game code.

#include <cstddef>
#include <cstdint>
#include <memory>

#include <btBulletDynamicsCommon.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Object.hpp"
#include "platform/physics/detail/BulletConvert.hpp"
#include "platform/physics/detail/MeshShape.hpp"

namespace engine {

class Collider;

struct PhysicsBody {
    enum class Kind { Static, Kinematic, Dynamic };

    /// The collider this body is for; alive while the body exists (it leaves on disable).
    Collider* collider = nullptr;
    ObjectId colliderId;
    ObjectId objectId;
    /// The Rigidbody driving it; empty for static colliders.
    ObjectId rigidbodyId;
    Kind kind = Kind::Static;
    bool trigger = false;
    bool isMesh = false;
    bool useGravity = true;
    /// Unscaled centre offset in the object's local space.
    glm::vec3 center{0.0f};
    /// The object's world scale the shape was built for.
    glm::vec3 scale{1.0f};
    /// The object's world pose physics last wrote or read.
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    /// The transform's change count when physics last wrote or read it: equal means unmoved.
    std::uint32_t transformChanges = 0;
    /// A dynamic body's pose was written back after it fell asleep (nothing to write until it wakes).
    bool pulledAsleep = false;
    /// Teleported, with its broadphase box still to update (BulletScene::pendingAabbs_).
    bool aabbPending = false;
    /// Position in the scene's body list.
    std::size_t index = 0;
    /// How far the shape reaches from the object's position (its box's half diagonal and the
    /// centre offset): a body further than this from a point does not touch it.
    float reach = 0.0f;

    // Declared in this order so the collision object goes before the shapes it uses.
    std::unique_ptr<MeshShape> mesh;
    /// Box or sphere, or the scaled wrapper of a mesh whose object is scaled.
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btDefaultMotionState> motion;
    std::unique_ptr<btCollisionObject> object;

    /// The rigid body, or nullptr for a static collider.
    btRigidBody* rigid() const { return kind == Kind::Static ? nullptr : static_cast<btRigidBody*>(object.get()); }
    /// The shape the collision object uses now.
    btCollisionShape* activeShape() const { return object->getCollisionShape(); }
    /// Sets `reach` from the shape as it is now.
    void measureReach() {
        btVector3 low, high;
        activeShape()->getAabb(btTransform::getIdentity(), low, high);
        reach = 0.5f * (high - low).length() + glm::length(center * scale);
    }
    /// The body's transform for an object at `objectPosition`/`objectRotation`.
    btTransform bodyTransform(glm::vec3 objectPosition, glm::quat objectRotation) const {
        return toBullet(objectPosition + objectRotation * (center * scale), objectRotation);
    }
};

}  // namespace engine
