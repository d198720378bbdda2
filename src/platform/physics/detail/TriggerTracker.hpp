#pragma once
// Private to the physics module: include from its .cpp files only (it brings in Bullet).
//
// Which trigger/body pairs touch. After every sub-step the dispatcher's manifolds are scanned
// for contact points at distance ≤ 0 (a manifold alone only means the bounding boxes meet);
// a pair touching now and not after the previous sub-step is reported. Pairs are kept by
// collider id, so a collider that leaves the world and comes back is reported afresh.

#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/core/Object.hpp"

namespace engine {

/// A trigger and the solid collider touching it.
struct TriggerPair {
    ObjectId trigger;
    ObjectId other;
    friend bool operator==(const TriggerPair&, const TriggerPair&) = default;
};

class TriggerTracker {
public:
    /// Reads the touches of the sub-step just run and queues the new ones.
    void scan(btDispatcher& dispatcher);
    /// Forgets every touch involving `collider` (it left the world).
    void forget(ObjectId collider);
    /// Hands over the queued reports, oldest first, and clears the queue.
    std::vector<TriggerPair> takeReports();
    /// Pairs touching after the last scan.
    const std::vector<TriggerPair>& touching() const { return touching_; }

private:
    // Few pairs touch at once in this game, so flat vectors beat hashing.
    std::vector<TriggerPair> touching_;
    std::vector<TriggerPair> current_;
    std::vector<TriggerPair> reports_;
};

}  // namespace engine
