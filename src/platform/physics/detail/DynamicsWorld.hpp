#pragma once
// Private to the physics module: include from its .cpp files only (it brings in Bullet).
//
// Bullet's dynamics world, with each object's broadphase box sized for how the object moves.
// Bullet pads a box by 0.05 past its object, and takes a box that leaves its pad out of the
// broadphase tree and puts it back. The obstacles' triggers, which the game moves, go further
// than that every step, so each was taken out and put back at every step, a sixth of a
// headless autoplay's time; half a unit holds several steps of their motion. Nothing bounces
// off a trigger, so finding its pairs a little earlier changes no contact and no result.
// Every solid keeps Bullet's pad: a solid pair found earlier comes earlier in the solver's
// order, which moves tumbling pieces by rounding, and a wide pad makes 64 falling cubes pair
// with all they pass near.

#include <btBulletDynamicsCommon.h>

namespace engine {

class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    /// How far `object`'s broadphase box reaches past it when it moves.
    static btScalar boxMargin(const btCollisionObject& object);

    /// Bullet's step updates the boxes of every awake object through this: the same loop,
    /// each box padded by boxMargin(), less the static ones (only a teleport moves them, and
    /// updates their box itself).
    void updateAabbs() override;
    /// One object's box, padded likewise.
    void updateBox(btCollisionObject& object);
};

}  // namespace engine
