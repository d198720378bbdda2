/*
 * Answers sphere overlaps and raycasts against a Bullet collision world, turning the objects found
 * back into colliders through the PhysicsBody in their user pointers. All three queries pick
 * candidates by broadphase box, so the boxes of teleported bodies have to be brought up to date
 * first, or a query can miss them. An overlap for bodies only is settled by a distance test, one
 * for all targets by a contact test with a temporary sphere, and a raycast by a closest-hit
 * callback. Nothing is kept between calls.
 */
#include "platform/physics/detail/SceneQueries.hpp"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/physics/Collider.hpp"
#include "platform/physics/detail/PhysicsBody.hpp"

namespace engine {

namespace {

// A touch is as good as an overlap; allow for float rounding in the contact distance.
constexpr btScalar touchTolerance = 1e-4f;

// Gathers the colliders a contact test finds touching the probe. It refers to the probe, which
// must outlive it, and a collider yields one hit however many contact points it makes.
struct OverlapCollector : btCollisionWorld::ContactResultCallback {
    OverlapCollector(const btCollisionObject& probe, OverlapTargets targets) : probe_(probe), targets_(targets) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // Every collider counts, whatever groups it meets in the simulation, unless only bodies
        // are asked for: then the others are left out before any shape is tested.
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object == &probe_) return false;
        if (targets_ == OverlapTargets::All) return true;
        const auto* body = static_cast<const PhysicsBody*>(object->getUserPointer());
        return body != nullptr && body->kind != PhysicsBody::Kind::Static;
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        // A positive distance is a gap: 0.00005 still counts as a touch, 0.001 is dropped, and a
        // penetration is negative, so it passes.
        if (point.getDistance() > touchTolerance) return 0;
        // The probe can be on either side of the pair, so the other object is whichever one it
        // isn't.
        const btCollisionObject* other = a->getCollisionObject() == &probe_ ? b->getCollisionObject() : a->getCollisionObject();
        const auto* body = static_cast<const PhysicsBody*>(other->getUserPointer());
        if (body == nullptr) return 0;
        const bool seen = std::any_of(hits.begin(), hits.end(), [&](const OverlapHit& h) { return h.collider == body->collider; });
        if (!seen) hits.push_back(OverlapHit{body->collider, body->trigger});
        return 0;
    }

    std::vector<OverlapHit> hits;

private:
    const btCollisionObject& probe_;
    OverlapTargets targets_;
};

// Replaces Bullet's group and mask filter with the body's own trigger flag. Objects without a
// PhysicsBody are refused here, which is why raycast() can use the hit's user pointer unchecked.
struct ClosestHit : btCollisionWorld::ClosestRayResultCallback {
    ClosestHit(const btVector3& from, const btVector3& to, bool hitTriggers)
        : ClosestRayResultCallback(from, to), hitTriggers_(hitTriggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const auto* body = static_cast<const PhysicsBody*>(object->getUserPointer());
        return body != nullptr && (hitTriggers_ || !body->trigger);
    }

private:
    bool hitTriggers_;
};

// Bodies whose boxes meet the sphere's box, in the broadphase's order (the order a contact
// test visits them in).
struct BodyCandidates : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const auto* body = static_cast<const PhysicsBody*>(object->getUserPointer());
        if (body != nullptr && body->kind != PhysicsBody::Kind::Static) found.push_back(body);
        return true;
    }
    std::vector<const PhysicsBody*> found;
};

}  // namespace

std::vector<OverlapHit> SceneQueries::bodiesInSphere(btCollisionWorld& world, glm::vec3 centre, float radius) {
    // Bodies are boxes and spheres, whose nearest point the collider gives exactly: a distance
    // test each, instead of a contact algorithm built and torn down for every pair.
    radius = std::max(radius, 0.0f);
    // Half the size of the cube around the sphere, whose corners lie outside it: with radius 2, a
    // body whose nearest point is offset by (1.9, 1.9, 0) can become a candidate, but is dropped
    // below at a distance of about 2.69.
    const btVector3 reach(radius, radius, radius);
    BodyCandidates candidates;
    world.getBroadphase()->aabbTest(toBullet(centre) - reach, toBullet(centre) + reach, candidates);
    std::vector<OverlapHit> hits;
    for (const PhysicsBody* body : candidates.found) {
        const Collider& collider = *body->collider;
        if (glm::length(collider.closestPoint(centre) - centre) > radius + touchTolerance) continue;
        const bool seen = std::any_of(hits.begin(), hits.end(), [&](const OverlapHit& h) { return h.collider == body->collider; });
        if (!seen) hits.push_back(OverlapHit{body->collider, body->trigger});
    }
    return hits;
}

std::vector<OverlapHit> SceneQueries::overlapSphere(btCollisionWorld& world, glm::vec3 centre, float radius,
                                                    OverlapTargets targets) {
    if (targets == OverlapTargets::Bodies) return bodiesInSphere(world, centre, radius);
    btSphereShape sphere(std::max(radius, 0.0f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBullet(centre)));
    OverlapCollector collector(probe, targets);
    world.contactTest(&probe, collector);
    return std::move(collector.hits);
}

std::optional<RaycastHit> SceneQueries::raycast(btCollisionWorld& world, glm::vec3 origin, glm::vec3 direction,
                                                float maxDistance, bool hitTriggers) {
    const float length = glm::length(direction);
    // The negated comparisons refuse NaN along with zero and negative values; an infinite distance
    // would give an end point that isn't finite.
    if (!(length > 0.0f) || !(maxDistance > 0.0f) || !std::isfinite(maxDistance)) return std::nullopt;
    const glm::vec3 end = origin + direction / length * maxDistance;
    ClosestHit hit(toBullet(origin), toBullet(end), hitTriggers);
    world.rayTest(toBullet(origin), toBullet(end), hit);
    if (!hit.hasHit()) return std::nullopt;
    const auto* body = static_cast<const PhysicsBody*>(hit.m_collisionObject->getUserPointer());
    // The hit fraction runs from 0 at the origin to 1 at `end`, so 0.25 with a maxDistance of 20
    // gives a distance of 5, whatever the length of `direction`.
    return RaycastHit{
        .collider = body->collider,
        .point = toGlm(hit.m_hitPointWorld),
        .normal = toGlm(hit.m_hitNormalWorld.normalized()),
        .distance = hit.m_closestHitFraction * maxDistance,
    };
}

}  // namespace engine
