/*
 * Makes the Bullet side of a collider and decides how it takes part in the simulation. A collider
 * is first matched with the Rigidbody that drives it, if any; build then makes and scales the
 * shape and wraps it in a static, kinematic or dynamic object. The scene inserts that object with
 * the groups from filterFor and, for a driven body, calls applySettings last, which replaces the
 * construction mass and sets the gravity. Later setting changes run through applySettings again
 * without a rebuild.
 */
#include "platform/physics/detail/BodyFactory.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Rigidbody.hpp"

namespace engine {

namespace {

// The bits start above Bullet's own predefined filter groups, which take bits 0 to 5.
constexpr int dynamicGroup = 1 << 6;
constexpr int kinematicGroup = 1 << 7;
constexpr int staticGroup = 1 << 8;
constexpr int triggerGroup = 1 << 9;

// Bullet's usual margin, shrunk for small boxes so the margin never eats the whole box.
constexpr float boxMargin = 0.04f;

// Compares exactly: a scale a hair off 1 merely gets the scaled wrapper.
bool isUnitScale(glm::vec3 s) { return s == glm::vec3(1.0f); }

// Measured without rotation, so it is the shape's own thickness with its local scaling included: a
// box of 2 × 0.2 × 1 gives 0.1.
float smallestHalfExtent(const btCollisionShape& shape) {
    btVector3 min;
    btVector3 max;
    shape.getAabb(btTransform::getIdentity(), min, max);
    const btVector3 half = (max - min) * 0.5f;
    return std::min({half.x(), half.y(), half.z()});
}

std::string describe(const Collider& collider) { return "collider on \"" + collider.gameObject().name() + "\""; }

}  // namespace

// At most one collider of an object gets the Rigidbody; the others get nullptr and are built
// static. With a disabled box, a trigger, sphere A and box B in that order, A is driven and B is
// not.
Rigidbody* BodyFactory::bindingFor(const Collider& collider) {
    if (collider.isTrigger() || collider.shape().type == ShapeType::Mesh) return nullptr;
    const GameObject& object = collider.gameObject();
    Rigidbody* rigidbody = nullptr;
    for (const auto& component : object.components()) {
        if (component->kind() == Component::Kind::Rigidbody && !component->isBeingDestroyed()) {
            rigidbody = static_cast<Rigidbody*>(component.get());
            break;
        }
    }
    // Only the first Rigidbody not being destroyed counts: if it is disabled, a second one is not
    // tried.
    if (rigidbody == nullptr || !rigidbody->enabled()) return nullptr;
    for (const auto& component : object.components()) {
        if (component->kind() != Component::Kind::Collider) continue;
        const auto* c = static_cast<const Collider*>(component.get());
        if (!c->enabled() || c->isBeingDestroyed() || c->isTrigger()) continue;
        if (c->shape().type == ShapeType::Mesh) continue;
        // The first eligible collider settles it, whether or not it is the one asked about.
        return c == &collider ? rigidbody : nullptr;
    }
    return nullptr;
}

// Meshes must be sent to attachMesh instead, as whatever is not a sphere is treated as a box here.
std::unique_ptr<btCollisionShape> BodyFactory::makeConvexShape(const Collider& collider, Log& log) {
    const ColliderShape shape = collider.shape();
    if (shape.type == ShapeType::Sphere) {
        if (shape.radius < 0.0f) log.error("negative sphere radius on " + describe(collider) + "; taken as 0");
        return std::make_unique<btSphereShape>(std::max(shape.radius, 0.0f));
    }
    const glm::vec3 size = glm::max(shape.size, glm::vec3(0.0f));
    if (size != shape.size) log.error("negative box size on " + describe(collider) + "; taken as 0");
    // Bullet wants half extents: a size of (2, 1, -3) is logged, clamped to (2, 1, 0) and passed
    // as (1, 0.5, 0).
    return std::make_unique<btBoxShape>(toBullet(size * 0.5f));
}

bool BodyFactory::attachMesh(PhysicsBody& body, const Collider& collider, Log& log) {
    std::string error;
    const ColliderShape shape = collider.shape();
    body.mesh = MeshShape::build(shape.mesh, shape.submesh, error);
    if (body.mesh == nullptr) {
        log.error("mesh " + describe(collider) + " has no body: " + error);
        return false;
    }
    // Needs body.scale set beforehand. At unit scale body.shape stays null and the mesh's own
    // shape is used directly; otherwise the wrapper only points at that shape, so body.mesh must
    // outlive it.
    if (!isUnitScale(body.scale)) {
        body.shape = std::make_unique<btScaledBvhTriangleMeshShape>(&body.mesh->shape(), toBullet(body.scale));
    }
    return true;
}

void BodyFactory::scaleShape(PhysicsBody& body, glm::vec3 scale) {
    // The signed scale is kept, because the scene compares it with the transform's lossy scale to
    // spot changes; only the shape gets magnitudes.
    body.scale = scale;
    const glm::vec3 magnitude = glm::abs(scale);
    btCollisionShape& shape = *body.shape;
    if (shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        // A sphere can't be stretched, so a scale of (1, -3, 2) scales it by 3 on every axis.
        const float largest = std::max({magnitude.x, magnitude.y, magnitude.z});
        shape.setLocalScaling(btVector3(largest, largest, largest));
        return;
    }
    shape.setLocalScaling(toBullet(magnitude));
    // Must follow setLocalScaling, since it measures the scaled box: a smallest half extent of
    // 0.05 gives a margin of 0.025, while 0.5 keeps the usual 0.04.
    shape.setMargin(std::min(boxMargin, 0.5f * smallestHalfExtent(shape)));
}

std::unique_ptr<PhysicsBody> BodyFactory::build(Collider& collider, Rigidbody* rigidbody, Log& log) {
    auto body = std::make_unique<PhysicsBody>();
    body->collider = &collider;
    body->colliderId = collider.id();
    body->objectId = collider.gameObject().id();
    body->trigger = collider.isTrigger();
    body->center = collider.center();
    const Transform& transform = collider.transform();
    body->position = transform.position();
    body->rotation = transform.rotation();
    body->scale = transform.lossyScale();
    // Taken with the pose, so the next push of moved transforms skips this body unless its object
    // moves again.
    body->transformChanges = transform.changes();
    body->isMesh = collider.shape().type == ShapeType::Mesh;
    if (body->isMesh) {
        if (!attachMesh(*body, collider, log)) return nullptr;
    } else {
        body->shape = makeConvexShape(collider, log);
        scaleShape(*body, body->scale);
    }
    btCollisionShape* shape = body->shape ? body->shape.get() : &body->mesh->shape();
    const btTransform start = body->bodyTransform(body->position, body->rotation);

    if (rigidbody == nullptr) {
        body->kind = PhysicsBody::Kind::Static;
        body->object = std::make_unique<btCollisionObject>();
        body->object->setCollisionShape(shape);
        body->object->setWorldTransform(start);
        int flags = btCollisionObject::CF_STATIC_OBJECT;
        if (body->trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        // Bullet calls the contact-added callback only for objects carrying this flag, and
        // MeshShape's callback depends on it.
        if (body->isMesh) flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
        body->object->setCollisionFlags(flags);
        // Unmoved solids sleep so resting bodies skip them; triggers stay awake so a trigger
        // moving onto a sleeping body still sees it.
        body->object->forceActivationState(body->trigger ? ACTIVE_TAG : ISLAND_SLEEPING);
    } else {
        body->kind = rigidbody->isKinematic() ? PhysicsBody::Kind::Kinematic : PhysicsBody::Kind::Dynamic;
        // Rigidbody::physicsBody finds its body by this id.
        body->rigidbodyId = rigidbody->id();
        // The rigid body reads its starting pose from the motion state, so this must already hold
        // it.
        body->motion = std::make_unique<btDefaultMotionState>(start);
        const float mass = body->kind == PhysicsBody::Kind::Dynamic ? 1.0f : 0.0f;  // real mass set by applySettings
        btVector3 inertia(0, 0, 0);
        if (mass > 0.0f) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, body->motion.get(), shape, inertia);
        auto rigid = std::make_unique<btRigidBody>(info);
        if (body->kind == PhysicsBody::Kind::Kinematic) {
            // Tells Bullet to take the pose from the motion state at each sub-step, where teleport
            // writes it.
            rigid->setCollisionFlags(rigid->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        }
        body->object = std::move(rigid);
    }
    body->object->setFriction(collider.settings().friction);
    body->object->setRestitution(collider.settings().restitution);
    // The record lives on the heap, so this address stays valid when the unique_ptr is moved into
    // the scene's list.
    body->object->setUserPointer(body.get());
    // Taken once the shape is scaled; the scene uses the reach to skip moved triggers far from any
    // moving body.
    body->measureReach();
    return body;
}

// Bullet pairs two objects only if each one's mask holds the other's group, so a change to one
// mask needs its counterpart changed too. Triggers are tested first because their kind is Static
// as well.
BodyFactory::Filter BodyFactory::filterFor(const PhysicsBody& body) {
    if (body.trigger) return {triggerGroup, dynamicGroup | kinematicGroup};
    switch (body.kind) {
        case PhysicsBody::Kind::Dynamic:
            return {dynamicGroup, dynamicGroup | kinematicGroup | staticGroup | triggerGroup};
        case PhysicsBody::Kind::Kinematic:
            return {kinematicGroup, dynamicGroup | triggerGroup};
        case PhysicsBody::Kind::Static:
            break;
    }
    return {staticGroup, dynamicGroup};
}

void BodyFactory::applySettings(PhysicsBody& body, const RigidbodySettings& settings, glm::vec3 gravity, Log& log) {
    btRigidBody* rigid = body.rigid();
    // Static bodies have no btRigidBody, so there is nothing to set.
    if (rigid == nullptr) return;
    const bool dynamic = body.kind == PhysicsBody::Kind::Dynamic;
    if (dynamic) {
        float mass = settings.mass;
        // Written as a negated comparison so that NaN is caught along with zero and negative
        // masses.
        if (!(mass > 0.0f) || !std::isfinite(mass)) {
            log.error("rigidbody on \"" + body.collider->gameObject().name() + "\" has mass " +
                      std::to_string(mass) + "; taken as 1");
            mass = 1.0f;
        }
        btVector3 inertia(0, 0, 0);
        body.activeShape()->calculateLocalInertia(mass, inertia);
        rigid->setMassProps(mass, inertia);
        // setMassProps changes only the local inertia; this refreshes the world-space tensor for
        // the current rotation.
        rigid->updateInertiaTensor();
    }
    rigid->setLinearFactor(toBullet(settings.linearFactor));
    rigid->setAngularFactor(toBullet(settings.angularFactor));
    rigid->setDamping(settings.linearDamping, settings.angularDamping);
    if (settings.continuousCollision) {
        // Sweep once a step moves the body more than half its thinnest half-extent; the swept
        // sphere sits inside the body so resting contacts stay with the normal solver.
        const float half = smallestHalfExtent(*body.activeShape());
        // For a cube 0.2 wide, half is 0.1: sweeping starts above 0.05 of motion per step, with a
        // sphere of radius 0.09.
        rigid->setCcdMotionThreshold(0.5f * half);
        rigid->setCcdSweptSphereRadius(0.9f * half);
    } else {
        // A zero threshold turns the sweep off, undoing an earlier true.
        rigid->setCcdMotionThreshold(0.0f);
        rigid->setCcdSweptSphereRadius(0.0f);
    }
    if (!dynamic || settings.neverSleep) {
        rigid->forceActivationState(DISABLE_DEACTIVATION);
    } else if (rigid->getActivationState() == DISABLE_DEACTIVATION) {
        // A plain activate can't leave DISABLE_DEACTIVATION, so the state is forced when
        // neverSleep is switched off.
        rigid->forceActivationState(ACTIVE_TAG);
    }
    rigid->activate(true);
    // Gravity is ours to set per body: the world's own setGravity skips sleeping bodies.
    body.useGravity = settings.useGravity;
    rigid->setFlags(rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    // Comes after the mass, because Bullet stores gravity as a force: mass 2 under an acceleration
    // of -10 gives -20.
    rigid->setGravity(dynamic && settings.useGravity ? toBullet(gravity) : btVector3(0, 0, 0));
}

}  // namespace engine
