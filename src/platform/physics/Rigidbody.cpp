/*
 * Keeps a body's options and wanted velocities, and passes changes on to the Bullet body when
 * there is one. No pointer to that body is stored: calls find it through the object's colliders,
 * so a rebuild leaves nothing stale. Setters store their value before they look for a body, which
 * is why they work early; BulletScene reads the stored settings and velocities when it adds the
 * body. Setting a velocity, waking and impulses reach dynamic bodies only.
 */
#include "platform/physics/Rigidbody.hpp"

#include <glm/geometric.hpp>

#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/detail/BodyFactory.hpp"

namespace engine {

namespace {

btRigidBody* dynamicBody(PhysicsBody* body) {
    return body != nullptr && body->kind == PhysicsBody::Kind::Dynamic ? body->rigid() : nullptr;
}

}  // namespace

Rigidbody::Rigidbody(RigidbodySettings settings) : settings_(settings) { setKind(Kind::Rigidbody); }

// Matches on the Rigidbody id recorded when the body was built, not on collider order, so the
// answer stays right even if colliders were toggled since.
PhysicsBody* Rigidbody::physicsBody() const {
    for (const auto& component : gameObject().components()) {
        if (component->kind() != Kind::Collider) continue;
        const auto* collider = static_cast<const Collider*>(component.get());
        if (collider->physicsBody() != nullptr && collider->physicsBody()->rigidbodyId == id()) {
            return collider->physicsBody();
        }
    }
    return nullptr;
}

// Reapplies the whole settings block, so changing one option also wakes the body and logs a bad
// mass again.
void Rigidbody::applySettings() {
    PhysicsBody* body = physicsBody();
    PhysicsWorld* physics = PhysicsWorld::of(world());
    if (body != nullptr && physics != nullptr) {
        BodyFactory::applySettings(*body, settings_, physics->gravity(), world().log());
    }
}

void Rigidbody::setMass(float mass) {
    settings_.mass = mass;
    applySettings();
}

void Rigidbody::setUseGravity(bool use) {
    settings_.useGravity = use;
    applySettings();
}

void Rigidbody::setKinematic(bool kinematic) {
    if (settings_.isKinematic == kinematic) return;
    settings_.isKinematic = kinematic;
    PhysicsBody* body = physicsBody();
    PhysicsWorld* physics = PhysicsWorld::of(world());
    // The kind decides the construction mass, collision flags and filter group, none of which
    // applySettings changes, so the body has to be built anew.
    if (body != nullptr && physics != nullptr) physics->rebuildCollider(*body->collider);
}

void Rigidbody::setLinearFactor(glm::vec3 factor) {
    settings_.linearFactor = factor;
    applySettings();
}

void Rigidbody::setAngularFactor(glm::vec3 factor) {
    settings_.angularFactor = factor;
    applySettings();
}

void Rigidbody::setContinuousCollision(bool on) {
    settings_.continuousCollision = on;
    applySettings();
}

void Rigidbody::setNeverSleep(bool never) {
    settings_.neverSleep = never;
    applySettings();
}

glm::vec3 Rigidbody::velocity() const {
    PhysicsBody* body = physicsBody();
    return body != nullptr ? toGlm(body->rigid()->getLinearVelocity()) : pendingVelocity_;
}

void Rigidbody::setVelocity(glm::vec3 velocity) {
    // Stored even with a live body: a kinematic one ignores it for now. BulletScene overwrites it
    // with the real velocity when a dynamic body leaves the world.
    pendingVelocity_ = velocity;
    if (btRigidBody* rigid = dynamicBody(physicsBody())) {
        rigid->setLinearVelocity(toBullet(velocity));
        rigid->activate(true);
    }
}

glm::vec3 Rigidbody::angularVelocity() const {
    PhysicsBody* body = physicsBody();
    return body != nullptr ? toGlm(body->rigid()->getAngularVelocity()) : pendingAngularVelocity_;
}

void Rigidbody::setAngularVelocity(glm::vec3 velocity) {
    pendingAngularVelocity_ = velocity;
    if (btRigidBody* rigid = dynamicBody(physicsBody())) {
        rigid->setAngularVelocity(toBullet(velocity));
        rigid->activate(true);
    }
}

void Rigidbody::wakeUp() {
    if (btRigidBody* rigid = dynamicBody(physicsBody())) rigid->activate(true);
}

bool Rigidbody::isSleeping() const {
    btRigidBody* rigid = dynamicBody(physicsBody());
    return rigid != nullptr && rigid->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::addExplosionForce(float force, glm::vec3 centre, float radius, float upwardsModifier) {
    PhysicsBody* body = physicsBody();
    btRigidBody* rigid = dynamicBody(body);
    PhysicsWorld* physics = PhysicsWorld::of(world());
    // A non-null rigid also proves body non-null, which the dereference below relies on.
    if (rigid == nullptr || physics == nullptr) return;
    const Collider& collider = *body->collider;
    const glm::vec3 point = collider.closestPoint(centre);
    float falloff = 1.0f;
    if (radius > 0.0f) {
        const float distance = glm::length(point - centre);
        if (distance >= radius) return;
        // With radius 4 and distance 1 the falloff is 0.75; a force of 600 over a 1/60 s step then
        // gives an impulse of 7.5.
        falloff = 1.0f - distance / radius;
    }
    // Lowering the centre tilts every direction upwards, so pieces lift off the ground.
    const glm::vec3 from = centre - glm::vec3(0.0f, upwardsModifier, 0.0f);
    glm::vec3 direction = point - from;
    // Normalizing a zero vector would give NaN, so a nearest point on the lowered centre falls
    // back to the collider's middle, then to straight up.
    if (glm::length(direction) < 1e-6f) direction = collider.worldCenter() - from;
    direction = glm::length(direction) < 1e-6f ? glm::vec3(0.0f, 1.0f, 0.0f) : glm::normalize(direction);
    // Bullet clears forces after every step call, so the force acts as an impulse over one sub-step.
    const glm::vec3 impulse = direction * (force * falloff * physics->settings().fixedStep);
    // Bullet takes the offset from the centre of mass in world axes; an off-centre hit also spins
    // the body.
    const glm::vec3 arm = point - toGlm(rigid->getCenterOfMassPosition());
    rigid->activate(true);
    rigid->applyImpulse(toBullet(impulse), toBullet(arm));
}

void Rigidbody::addImpulse(glm::vec3 impulse) {
    if (btRigidBody* rigid = dynamicBody(physicsBody())) {
        // Bullet's impulse calls don't wake a sleeping body themselves.
        rigid->activate(true);
        rigid->applyCentralImpulse(toBullet(impulse));
    }
}

// BodyFactory::bindingFor depends on whether this component is enabled, so physics must hear of
// both changes.
void Rigidbody::onEnable() {
    if (auto* physics = PhysicsWorld::of(world())) physics->rigidbodyChanged(gameObject());
}

void Rigidbody::onDisable() {
    if (auto* physics = PhysicsWorld::of(world())) physics->rigidbodyChanged(gameObject());
}

}  // namespace engine
