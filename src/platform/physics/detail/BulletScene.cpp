#include "platform/physics/detail/BulletScene.hpp"

#include <limits>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/physics/detail/BodyFactory.hpp"

namespace engine {

namespace {
/// Pools sized for a level (a body, a few dozen triggers, 64 pieces) rather than Bullet's
/// defaults of 4,096 each, which cost megabytes of memory the game never touches; Bullet falls
/// back to the heap if a pool ever runs out.
btDefaultCollisionConstructionInfo poolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 512;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    return info;
}
}  // namespace

BulletScene::BulletScene(World& world, glm::vec3 gravity)
    : world_(world),
      gravity_(gravity),
      configuration_(poolSizes()),
      dispatcher_(&configuration_),
      dynamics_(&dispatcher_, &broadphase_, &solver_, &configuration_) {
    dynamics_.setGravity(toBullet(gravity));
    // Sleeping and unmoved objects keep their boxes; everything we teleport updates its own.
    dynamics_.setForceUpdateAllAabbs(false);
    MeshShape::installContactCallback();
}

BulletScene::~BulletScene() {
    for (auto& body : bodies_) {
        dynamics_.removeCollisionObject(body->object.get());
        body->collider->body_ = nullptr;
    }
    bodies_.clear();
    // The world holds the predictive contacts of continuous collision detection until its next
    // step, which never comes now. Bullet frees its manifold pool with the dispatcher, but not
    // the manifolds it took from the heap once the pool was full (hundreds of pieces in flight);
    // with every body out, each manifold left is one of those.
    while (dispatcher_.getNumManifolds() > 0) {
        dispatcher_.releaseManifold(dispatcher_.getManifoldByIndexInternal(dispatcher_.getNumManifolds() - 1));
    }
}

void BulletScene::insert(PhysicsBody& body) {
    const BodyFactory::Filter filter = BodyFactory::filterFor(body);
    if (btRigidBody* rigid = body.rigid()) {
        dynamics_.addRigidBody(rigid, filter.group, filter.mask);
    } else {
        dynamics_.addCollisionObject(body.object.get(), filter.group, filter.mask);
    }
}

namespace {

std::uint64_t keyOf(ObjectId id) { return std::uint64_t{id.index} << 32 | id.generation; }

}  // namespace

std::unique_ptr<PhysicsBody> BulletScene::takeKept(Collider& collider, const Rigidbody* rigidbody) {
    const auto found = kept_.find(keyOf(collider.id()));
    if (found == kept_.end() || found->second == nullptr) return nullptr;
    // The entry stays, empty, for the next put-away: 64 pieces re-armed at a hit would
    // otherwise free and allocate a node each.
    std::unique_ptr<PhysicsBody> body = std::move(found->second);
    const Transform& transform = collider.transform();
    if (rigidbody == nullptr || rigidbody->isKinematic() || body->rigidbodyId != rigidbody->id() ||
        body->trigger != collider.isTrigger() || body->center != collider.center() ||
        body->scale != transform.lossyScale()) {
        return nullptr;
    }
    // As a body built now would be: at the object's pose, no force, awake, its motion the one
    // its Rigidbody holds (set below from the pending velocities).
    body->position = transform.position();
    body->rotation = transform.rotation();
    body->transformChanges = transform.changes();
    body->pulledAsleep = false;
    const btTransform start = body->bodyTransform(body->position, body->rotation);
    btRigidBody& rigid = *body->rigid();
    body->motion->setWorldTransform(start);
    rigid.setCenterOfMassTransform(start);
    rigid.setInterpolationLinearVelocity(btVector3(0, 0, 0));
    rigid.setInterpolationAngularVelocity(btVector3(0, 0, 0));
    rigid.clearForces();
    rigid.setHitFraction(1.0f);
    rigid.setDeactivationTime(0.0f);
    rigid.forceActivationState(ACTIVE_TAG);
    return body;
}

void BulletScene::forgetKept(const Collider& collider) { kept_.erase(keyOf(collider.id())); }

void BulletScene::add(Collider& collider) {
    if (collider.body_ != nullptr) return;
    Rigidbody* rigidbody = BodyFactory::bindingFor(collider);
    std::unique_ptr<PhysicsBody> body = takeKept(collider, rigidbody);
    if (body == nullptr) body = BodyFactory::build(collider, rigidbody, world_.log());
    if (body == nullptr) return;
    insert(*body);
    if (rigidbody != nullptr) {
        BodyFactory::applySettings(*body, rigidbody->settings(), gravity_, world_.log());
        if (body->kind == PhysicsBody::Kind::Dynamic) {
            body->rigid()->setLinearVelocity(toBullet(rigidbody->pendingVelocity_));
            body->rigid()->setAngularVelocity(toBullet(rigidbody->pendingAngularVelocity_));
        }
    }
    if (body->trigger) ++triggerCount_;
    body->index = bodies_.size();
    collider.body_ = body.get();
    bodies_.push_back(std::move(body));
}

void BulletScene::take(PhysicsBody& body) {
    if (body.aabbPending) {
        pendingAabbs_.erase(std::find(pendingAabbs_.begin(), pendingAabbs_.end(), &body));
        body.aabbPending = false;
    }
    triggers_.forget(body.colliderId);
    if (body.trigger) --triggerCount_;
    dynamics_.removeCollisionObject(body.object.get());
    body.collider->body_ = nullptr;
}

void BulletScene::remove(Collider& collider) {
    PhysicsBody* body = collider.body_;
    if (body == nullptr) return;
    // A dynamic body leaving keeps its motion in its Rigidbody, so a rebuild or a later
    // re-enable carries on as it was.
    if (body->kind == PhysicsBody::Kind::Dynamic) {
        if (auto* rigidbody = static_cast<Rigidbody*>(world_.resolve(body->rigidbodyId))) {
            rigidbody->pendingVelocity_ = toGlm(body->rigid()->getLinearVelocity());
            rigidbody->pendingAngularVelocity_ = toGlm(body->rigid()->getAngularVelocity());
        }
    }
    take(*body);
    const std::size_t index = body->index;
    if (index + 1 != bodies_.size()) {
        std::swap(bodies_[index], bodies_.back());
        bodies_[index]->index = index;
    }
    std::unique_ptr<PhysicsBody> gone = std::move(bodies_.back());
    bodies_.pop_back();
    // A body asked to be kept waits out of the world for its object to come back.
    const auto* rigidbody = static_cast<const Rigidbody*>(world_.resolve(gone->rigidbodyId));
    if (gone->kind == PhysicsBody::Kind::Dynamic && rigidbody != nullptr && rigidbody->settings().keepBodyWhileInactive &&
        !collider.isBeingDestroyed()) {
        kept_[keyOf(collider.id())] = std::move(gone);
    }
}

void BulletScene::rebuild(Collider& collider) {
    if (collider.body_ == nullptr) return;
    remove(collider);
    // What changed is the body itself: none is kept to come back.
    forgetKept(collider);
    add(collider);
}

void BulletScene::teleport(PhysicsBody& body, glm::vec3 position, glm::quat rotation) {
    const btTransform to = body.bodyTransform(position, rotation);
    btCollisionObject& object = *body.object;
    switch (body.kind) {
        case PhysicsBody::Kind::Dynamic:
            // Both the body and its motion state: a frame without a sub-step would otherwise
            // put the old pose back from the motion state.
            body.rigid()->setCenterOfMassTransform(to);
            body.motion->setWorldTransform(to);
            object.activate(true);
            break;
        case PhysicsBody::Kind::Kinematic:
            // Bullet derives a kinematic body's velocity from its motion state each sub-step.
            object.setWorldTransform(to);
            body.motion->setWorldTransform(to);
            break;
        case PhysicsBody::Kind::Static:
            object.setWorldTransform(to);
            if (!body.trigger && !object.isKinematicObject()) {
                // A solid that moves acts as kinematic from now on, so it wakes what it touches.
                object.setCollisionFlags(object.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
                object.forceActivationState(ACTIVE_TAG);
            }
            break;
    }
    deferAabb(body);
    body.position = position;
    body.rotation = rotation;
}

void BulletScene::rescale(PhysicsBody& body, glm::vec3 scale) {
    if (body.isMesh) {
        body.scale = scale;
        dynamics_.removeCollisionObject(body.object.get());
        body.shape = std::make_unique<btScaledBvhTriangleMeshShape>(&body.mesh->shape(), toBullet(scale));
        body.object->setCollisionShape(body.shape.get());
        body.measureReach();
        insert(body);
        return;
    }
    BodyFactory::scaleShape(body, scale);
    body.measureReach();
    if (body.kind == PhysicsBody::Kind::Dynamic) {
        btRigidBody& rigid = *body.rigid();
        btVector3 inertia(0, 0, 0);
        const btScalar mass = rigid.getMass();
        body.activeShape()->calculateLocalInertia(mass, inertia);
        rigid.setMassProps(mass, inertia);
        rigid.updateInertiaTensor();
    }
}

namespace {

/// Room past a trigger's and a moving body's own reach within which the trigger is kept where
/// it is: a moving body's size (the game's are under a unit across) and the ground it covers
/// in a step with the broadphase's half-unit pad, twice over.
constexpr float kTriggerRoom = 3.0f;
// What a bounding ball may lose to rounding, in units.
constexpr float kRoundingRoom = 0.01f;

/// The box around every body a trigger can touch (dynamic and kinematic ones), where physics
/// has it and where its object is now.
struct Movers {
    glm::vec3 low{std::numeric_limits<float>::max()};
    glm::vec3 high{std::numeric_limits<float>::lowest()};

    void add(glm::vec3 p) {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    /// Whether `p` is within `distance` of the box (false with no mover at all).
    bool near(glm::vec3 p, float distance) const {
        const glm::vec3 outside = glm::max(glm::max(low - p, p - high), glm::vec3(0.0f));
        return low.x <= high.x && glm::dot(outside, outside) <= distance * distance;
    }
};

}  // namespace

void BulletScene::pushMovedTransforms(bool everything) {
    Movers movers;
    if (!everything) {
        for (const auto& body : bodies_) {
            if (body->kind == PhysicsBody::Kind::Static) continue;
            movers.add(body->position);
            movers.add(body->collider->transform().position());
        }
    }
    for (auto& body : bodies_) {
        const Transform& transform = body->collider->transform();
        // Most bodies never move between steps: their transforms say so without a pose read.
        if (transform.changes() == body->transformChanges) continue;
        // A trigger no moving body is near, where physics has it or where it is now, touches
        // nothing either way: it stays put (and counted as moved) until one comes near. The
        // obstacles away from the body then cost no teleport and no broadphase update, and
        // those plainly far (by a ball round where they can be) not even a pose computed.
        if (!everything && body->trigger && body->kind == PhysicsBody::Kind::Static) {
            const float distance = body->reach + kTriggerRoom;
            if (!movers.near(body->position, distance)) {
                const Transform::Ball ball = transform.boundingBall(0.0f);
                if (!movers.near(ball.centre, distance + ball.radius + kRoundingRoom)) continue;
                if (!movers.near(transform.position(), distance)) continue;
            }
        }
        const glm::vec3 position = transform.position();
        body->transformChanges = transform.changes();
        const glm::vec3 scale = transform.lossyScale();
        const glm::quat rotation = transform.rotation();
        if (scale != body->scale) {
            rescale(*body, scale);
            teleport(*body, position, rotation);
        } else if (position != body->position || rotation != body->rotation) {
            teleport(*body, position, rotation);
        }
    }
}

void BulletScene::deferAabb(PhysicsBody& body) {
    if (body.aabbPending) return;
    body.aabbPending = true;
    pendingAabbs_.push_back(&body);
}

void BulletScene::updateMovedAabbs(bool awakeToo) {
    for (PhysicsBody* body : pendingAabbs_) {
        body->aabbPending = false;
        if (awakeToo || !body->object->isActive() || body->object->isStaticObject()) dynamics_.updateBox(*body->object);
    }
    pendingAabbs_.clear();
}

void BulletScene::subStep(float seconds) {
    // The step itself updates the boxes of every awake object; only sleeping ones that moved
    // need theirs here, so a moved trigger's box goes into the broadphase once, not twice.
    updateMovedAabbs(false);
    // maxSubSteps 0: exactly one step of `seconds`; the accumulator is PhysicsWorld's.
    dynamics_.stepSimulation(seconds, 0);
    if (triggerCount_ > 0) triggers_.scan(dispatcher_);
}

void BulletScene::pullDynamicBodies() {
    for (auto& body : bodies_) {
        if (body->kind != PhysicsBody::Kind::Dynamic) continue;
        // A sleeping body stays where its last awake step left it, and that pose was written
        // when it fell asleep: writing it again would only mark its transform moved.
        const bool asleep = !body->rigid()->isActive();
        if (asleep && body->pulledAsleep) continue;
        body->pulledAsleep = asleep;
        const btTransform& pose = body->rigid()->getWorldTransform();
        const glm::quat rotation = toGlm(pose.getRotation());
        const glm::vec3 position = toGlm(pose.getOrigin()) - rotation * (body->center * body->scale);
        Transform& transform = body->collider->transform();
        transform.setPosition(position);
        transform.setRotation(rotation);
        // Keep what the transform reads back, so rounding through a parent never looks like a move.
        body->position = transform.position();
        body->rotation = transform.rotation();
        body->transformChanges = transform.changes();
    }
}

void BulletScene::setGravity(glm::vec3 gravity) {
    gravity_ = gravity;
    dynamics_.setGravity(toBullet(gravity));
    for (auto& body : bodies_) {
        if (body->kind != PhysicsBody::Kind::Dynamic || !body->useGravity) continue;
        body->rigid()->setGravity(toBullet(gravity));
        body->rigid()->activate(true);
    }
}

}  // namespace engine
