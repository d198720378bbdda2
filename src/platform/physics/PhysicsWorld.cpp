/*
 * Runs the physics stage of a World: it turns uneven frame times into fixed sub-steps, hands poses
 * to and from the BulletScene, and passes trigger touches to behaviours. Colliders reach it
 * through of() and the add, remove and rebuild calls, which forward to the scene. Trigger reports
 * name objects by id, not by pointer, because handlers run game code that may destroy either side.
 */
#include "platform/physics/PhysicsWorld.hpp"

#include <cassert>

#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/physics/detail/BodyFactory.hpp"
#include "platform/physics/detail/BulletScene.hpp"
#include "platform/physics/detail/SceneQueries.hpp"

namespace engine {

namespace {
// Headless frames and sub-steps are the same float 1/60 s; never let rounding in the sum
// turn one frame into zero or two sub-steps.
constexpr double stepTolerance = 1e-6;
}  // namespace

PhysicsWorld::PhysicsWorld(World& world, PhysicsSettings settings)
    : world_(world), settings_(settings), scene_(std::make_unique<BulletScene>(world, settings.gravity)) {
    assert(settings_.fixedStep > 0.0f && settings_.maxSubSteps > 0);
}

// Defined here because destroying the unique_ptr needs the complete BulletScene, which the header
// only declares.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::install(World& world, PhysicsSettings settings) {
    auto owned = std::make_unique<PhysicsWorld>(world, settings);
    PhysicsWorld& physics = *owned;
    world.setPhysics(std::move(owned));
    // Colliders enabled while no PhysicsWorld was installed found none in onEnable and got no
    // body, so they are added now.
    for (Collider* collider : world.findObjectsOfType<Collider>()) {
        if (collider->isActiveAndEnabled()) physics.addCollider(*collider);
    }
    return physics;
}

namespace {
// Only the address matters: it identifies this stage type, which makes the static_cast in of()
// valid without a dynamic_cast.
constexpr char physicsWorldType = 0;
}  // namespace

const void* PhysicsWorld::stageType() const { return &physicsWorldType; }

PhysicsWorld* PhysicsWorld::of(World& world) {
    PhysicsStage* stage = world.physics();
    return stage != nullptr && stage->stageType() == &physicsWorldType ? static_cast<PhysicsWorld*>(stage) : nullptr;
}

void PhysicsWorld::step(float seconds) {
    // Push even when paused, so queries and the next step see where game code put things.
    scene_->pushMovedTransforms();
    lastSubSteps_ = 0;
    // Written as a negation so that NaN also returns here and never enters the accumulator.
    if (!(seconds > 0.0f)) return;
    const double fixed = settings_.fixedStep;
    accumulator_ += seconds;
    // With a step of 1/60 s, a 0.025 s frame runs one sub-step and carries about 0.0083 s over; a
    // second such frame then runs two. A 0.1 s frame stops at the default limit of four, and the
    // remaining 0.033 s is dropped below.
    while (accumulator_ + stepTolerance >= fixed && lastSubSteps_ < settings_.maxSubSteps) {
        scene_->subStep(settings_.fixedStep);
        accumulator_ -= fixed;
        ++lastSubSteps_;
    }
    // Drop time a slow frame could not catch up on.
    if (accumulator_ + stepTolerance >= fixed) accumulator_ = 0.0;
    // The tolerance lets a sub-step run up to a microsecond early, which can leave a tiny negative
    // remainder.
    if (accumulator_ < 0.0) accumulator_ = 0.0;
    if (lastSubSteps_ == 0) return;
    scene_->pullDynamicBodies();
    deliverTriggers();
}

void PhysicsWorld::deliverTriggers() {
    auto resolveCollider = [this](ObjectId id) { return static_cast<Collider*>(world_.resolve(id)); };
    // Re-checked before every call: an earlier handler may have destroyed or deactivated either side.
    auto receiving = [&](ObjectId id) -> Collider* {
        Collider* c = resolveCollider(id);
        return c != nullptr && !c->isBeingDestroyed() && c->isActiveAndEnabled() ? c : nullptr;
    };
    auto deliver = [&](ObjectId receiverId, ObjectId otherId) {
        Collider* receiver = receiving(receiverId);
        if (receiver == nullptr) return;
        // Ids are copied first because a handler may add or remove components, which would upset a
        // loop over components(). A behaviour added by a handler waits for a later report.
        std::vector<ObjectId> behaviours;
        for (const auto& component : receiver->gameObject().components()) {
            if (component->kind() == Component::Kind::Behaviour) behaviours.push_back(component->id());
        }
        for (ObjectId id : behaviours) {
            Collider* other = resolveCollider(otherId);
            // Losing the receiver or the other collider ends the whole delivery, while a behaviour
            // that is gone or disabled is merely skipped. Both are looked up again each round,
            // since the previous handler may have changed them.
            if (receiving(receiverId) == nullptr || other == nullptr) return;
            auto* behaviour = static_cast<Behaviour*>(world_.resolve(id));
            if (behaviour == nullptr || behaviour->isBeingDestroyed() || !behaviour->isActiveAndEnabled()) continue;
            behaviour->onTriggerEnter(*other);
        }
    };
    for (const TriggerPair& pair : scene_->triggers().takeReports()) {
        deliver(pair.trigger, pair.other);
        deliver(pair.other, pair.trigger);
    }
}

glm::vec3 PhysicsWorld::gravity() const { return scene_->gravity(); }

void PhysicsWorld::setGravity(glm::vec3 gravity) {
    settings_.gravity = gravity;
    scene_->setGravity(gravity);
}

std::vector<OverlapHit> PhysicsWorld::overlapSphere(glm::vec3 centre, float radius, OverlapTargets targets) {
    scene_->pushMovedTransforms(true);
    // Must follow the push, because the bounding boxes are derived from the poses just written.
    scene_->updateMovedAabbs(true);
    return SceneQueries::overlapSphere(scene_->dynamics(), centre, radius, targets);
}

std::optional<RaycastHit> PhysicsWorld::raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                                bool hitTriggers) {
    scene_->pushMovedTransforms(true);
    scene_->updateMovedAabbs(true);
    return SceneQueries::raycast(scene_->dynamics(), origin, direction, maxDistance, hitTriggers);
}

void PhysicsWorld::addCollider(Collider& collider) { scene_->add(collider); }

void PhysicsWorld::removeCollider(Collider& collider) { scene_->remove(collider); }

void PhysicsWorld::rebuildCollider(Collider& collider) { scene_->rebuild(collider); }

void PhysicsWorld::forgetKeptBody(Collider& collider) { scene_->forgetKept(collider); }

void PhysicsWorld::rigidbodyChanged(GameObject& object) {
    for (const auto& component : object.components()) {
        if (component->kind() != Component::Kind::Collider) continue;
        auto* collider = static_cast<Collider*>(component.get());
        if (collider->physicsBody() == nullptr || collider->isBeingDestroyed()) continue;
        const Rigidbody* wanted = BodyFactory::bindingFor(*collider);
        const ObjectId wantedId = wanted != nullptr ? wanted->id() : ObjectId{};
        // A default ObjectId stands for a static collider. When a Rigidbody stops driving this
        // one, the wanted id becomes the default, differs from the recorded id and forces a
        // rebuild; colliders whose binding is unchanged keep their bodies.
        if (collider->physicsBody()->rigidbodyId != wantedId) scene_->rebuild(*collider);
    }
}

}  // namespace engine
