#pragma once

namespace engine {

class Collider;

/// What an overlap query tests: every collider, or only those a Rigidbody drives (dynamic and
/// kinematic bodies), which skips the road meshes and triggers an explosion could never move.
enum class OverlapTargets { All, Bodies };

/// One collider found by a PhysicsWorld overlap query. The pointer is valid until the end of
/// the current frame (or until the collider is destroyed); keep a Ref<Collider> to hold on longer.
struct OverlapHit {
    Collider* collider = nullptr;
    bool isTrigger = false;
};

}  // namespace engine
