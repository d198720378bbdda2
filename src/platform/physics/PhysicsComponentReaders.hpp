#pragma once
// How colliders and rigid bodies are read from template files:
//   {"type": "BoxCollider", "size": [x, y, z], "center": [x, y, z], "isTrigger": true}
//   {"type": "SphereCollider", "radius": 0.5, "center": [...], "isTrigger": false}
//   {"type": "Rigidbody", "mass": 1, "useGravity": true, "isKinematic": false}

namespace engine {

class Resources;

class PhysicsComponentReaders {
public:
    /// Registers "BoxCollider", "SphereCollider" and "Rigidbody".
    static void registerAll(Resources& resources);
};

/// Shorthand for PhysicsComponentReaders::registerAll.
inline void registerPhysicsComponents(Resources& resources) { PhysicsComponentReaders::registerAll(resources); }

}  // namespace engine
