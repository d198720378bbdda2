#include "platform/physics/detail/DynamicsWorld.hpp"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

namespace engine {

namespace {
/// Bullet's own pad (gDbvtMargin's first value), for bodies that physics moves.
constexpr btScalar bulletMargin = 0.05f;
/// For triggers, which the game moves and nothing bounces off.
constexpr btScalar triggerMargin = 0.5f;
}  // namespace

btScalar DynamicsWorld::boxMargin(const btCollisionObject& object) {
    return object.hasContactResponse() ? bulletMargin : triggerMargin;
}

void DynamicsWorld::updateAabbs() {
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject& object = *m_collisionObjects[i];
        // A static object (a trigger the game moves, awake so it sees sleeping bodies) has a
        // new box only when the game teleports it, and gets it then: stepping them all again
        // was a sixth of a running frame.
        if (m_forceUpdateAllAabbs || (object.isActive() && !object.isStaticObject())) updateBox(object);
    }
}

void DynamicsWorld::updateBox(btCollisionObject& object) {
    // The dbvt broadphase reads its pad from this global as it moves a box; only this thread
    // steps physics, and the pad is put back at once.
    gDbvtMargin = boxMargin(object);
    updateSingleAabb(&object);
    gDbvtMargin = bulletMargin;
}

}  // namespace engine
