#pragma once

namespace engine {

class Collider;

/// One collider found by a PhysicsWorld overlap query. The pointer is valid until the end of
/// the current frame (or until the collider is destroyed); keep a Ref<Collider> to hold on longer.
struct OverlapHit {
    Collider* collider = nullptr;
    bool isTrigger = false;
};

}  // namespace engine
