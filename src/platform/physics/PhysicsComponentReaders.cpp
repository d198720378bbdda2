/*
 * Turns the JSON fields of a template component into a collider or Rigidbody on a GameObject.
 * registerAll hands Resources one reader function per type name; each reader fills local settings
 * through ReaderFields, asks finish() for an error, and adds the component only if there is none.
 * The returned string is that error, or empty on success.
 */
#include "platform/physics/PhysicsComponentReaders.hpp"

#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/GameObject.hpp"
#include "platform/core/ReaderFields.hpp"
#include "platform/core/Resources.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/physics/SphereCollider.hpp"

namespace engine {

namespace {

/// The members every collider shares.
void readColliderSettings(ReaderFields& f, ColliderSettings& settings) {
    f.boolean("isTrigger", settings.isTrigger);
    f.vec3("center", settings.center);
    f.number("friction", settings.friction, 0.0f);
    f.number("restitution", settings.restitution, 0.0f);
}

std::string readBox(GameObject& object, const nlohmann::json& fields) {
    ReaderFields f(fields);
    ColliderSettings settings;
    glm::vec3 size(1.0f);
    readColliderSettings(f, settings);
    f.vec3("size", size, 0.0f);
    // Errors are collected over all the reads above and checked once here, before the object is
    // touched, so a failed read leaves it without a half-configured collider.
    if (std::string error = f.finish(); !error.empty()) return error;
    object.addComponent<BoxCollider>(size, settings);
    return {};
}

std::string readSphere(GameObject& object, const nlohmann::json& fields) {
    ReaderFields f(fields);
    ColliderSettings settings;
    float radius = 0.5f;
    readColliderSettings(f, settings);
    f.number("radius", radius, 0.0f);
    if (std::string error = f.finish(); !error.empty()) return error;
    object.addComponent<SphereCollider>(radius, settings);
    return {};
}

std::string readRigidbody(GameObject& object, const nlohmann::json& fields) {
    ReaderFields f(fields);
    // Only the three fields below are read; other settings, such as keepBodyWhileInactive, stay at
    // their defaults for bodies that come from templates.
    RigidbodySettings settings;
    f.number("mass", settings.mass, 1e-4f);
    f.boolean("useGravity", settings.useGravity);
    f.boolean("isKinematic", settings.isKinematic);
    if (std::string error = f.finish(); !error.empty()) return error;
    object.addComponent<Rigidbody>(settings);
    return {};
}

}  // namespace

void PhysicsComponentReaders::registerAll(Resources& resources) {
    resources.registerComponent("BoxCollider", readBox);
    resources.registerComponent("SphereCollider", readSphere);
    resources.registerComponent("Rigidbody", readRigidbody);
}

}  // namespace engine
