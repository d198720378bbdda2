/*
 * Finds newly begun trigger touches by comparing each scan's pairs with those of the scan before.
 * Reports pile up over several scans until takeReports drains them, and forget leaves reports
 * already queued in place.
 */
#include "platform/physics/detail/TriggerTracker.hpp"

#include <algorithm>

#include "platform/physics/detail/PhysicsBody.hpp"

namespace engine {

namespace {

bool contains(const std::vector<TriggerPair>& pairs, const TriggerPair& pair) {
    return std::find(pairs.begin(), pairs.end(), pair) != pairs.end();
}

bool anyPointTouching(const btPersistentManifold& manifold) {
    for (int i = 0; i < manifold.getNumContacts(); ++i) {
        if (manifold.getContactPoint(i).getDistance() <= 0.0f) return true;
    }
    return false;
}

}  // namespace

void TriggerTracker::scan(btDispatcher& dispatcher) {
    current_.clear();
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
        const auto* a = static_cast<const PhysicsBody*>(manifold.getBody0()->getUserPointer());
        const auto* b = static_cast<const PhysicsBody*>(manifold.getBody1()->getUserPointer());
        // Equal flags mean two solids or two triggers; neither makes a pair, so exactly one side
        // is the trigger below.
        if (a == nullptr || b == nullptr || a->trigger == b->trigger) continue;
        // Two colliders of one object never report each other.
        if (a->objectId == b->objectId || !anyPointTouching(manifold)) continue;
        const TriggerPair pair = a->trigger ? TriggerPair{a->colliderId, b->colliderId}
                                            : TriggerPair{b->colliderId, a->colliderId};
        if (!contains(current_, pair)) current_.push_back(pair);
    }
    // Compare before the swap, while touching_ still holds the previous scan. A pair seen in scans
    // 1, 2 and 4 but not 3 is reported after 1 and 4.
    for (const TriggerPair& pair : current_) {
        if (!contains(touching_, pair)) reports_.push_back(pair);
    }
    touching_.swap(current_);
}

void TriggerTracker::forget(ObjectId collider) {
    std::erase_if(touching_, [collider](const TriggerPair& p) { return p.trigger == collider || p.other == collider; });
}

std::vector<TriggerPair> TriggerTracker::takeReports() {
    std::vector<TriggerPair> out;
    out.swap(reports_);
    return out;
}

}  // namespace engine
