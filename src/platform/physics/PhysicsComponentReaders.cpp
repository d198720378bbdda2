/*
 * Turns the JSON fields of a component into settings and adds the finished component to a game
 * object. Small readers each handle one member and return an error text, where an empty string
 * means success. The component readers chain them, so the first error stops the rest and is handed
 * back. An object gains its component only after every field has passed, so a bad entry leaves it
 * unchanged.
 */
#include "platform/physics/PhysicsComponentReaders.hpp"

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/GameObject.hpp"
#include "platform/core/JsonNumber.hpp"
#include "platform/core/Resources.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/physics/SphereCollider.hpp"

namespace engine {

namespace {

using nlohmann::json;

// Finite and within the float range: a finite double can still be an infinite float.
bool finite(const json& v) { return isFloatNumber(v); }

// A missing member is not an error: `out` keeps the default the caller put there. It is also
// untouched on failure, since it is written only after the array length and all three numbers are
// checked.
std::string readVec3(const json& fields, const char* member, glm::vec3& out) {
    auto it = fields.find(member);
    if (it == fields.end()) return {};
    if (!it->is_array() || it->size() != 3 || !finite((*it)[0]) || !finite((*it)[1]) || !finite((*it)[2])) {
        return std::string("\"") + member + "\" must be three numbers";
    }
    out = glm::vec3((*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>());
    return {};
}

// `min` itself is accepted, so a radius of 0 passes. The comparison is made in double, before the
// value is narrowed to float.
std::string readFloat(const json& fields, const char* member, float& out, float min) {
    auto it = fields.find(member);
    if (it == fields.end()) return {};
    if (!finite(*it) || it->get<double>() < min) {
        return std::string("\"") + member + "\" must be a number of at least " + std::to_string(min);
    }
    out = it->get<float>();
    return {};
}

std::string readBool(const json& fields, const char* member, bool& out) {
    auto it = fields.find(member);
    if (it == fields.end()) return {};
    if (!it->is_boolean()) return std::string("\"") + member + "\" must be true or false";
    out = it->get<bool>();
    return {};
}

// `settings` may be partly filled when an error comes back, so callers must not use it then.
std::string readColliderSettings(const json& fields, ColliderSettings& settings) {
    std::string error = readBool(fields, "isTrigger", settings.isTrigger);
    if (error.empty()) error = readVec3(fields, "center", settings.center);
    if (error.empty()) error = readFloat(fields, "friction", settings.friction, 0.0f);
    if (error.empty()) error = readFloat(fields, "restitution", settings.restitution, 0.0f);
    return error;
}

std::string readBox(GameObject& object, const json& fields) {
    ColliderSettings settings;
    glm::vec3 size(1.0f);
    std::string error = readColliderSettings(fields, settings);
    if (error.empty()) error = readVec3(fields, "size", size);
    // The sign is checked here because readVec3 also serves "center", where negative values are
    // valid. A zero edge is allowed.
    if (error.empty() && (size.x < 0.0f || size.y < 0.0f || size.z < 0.0f)) error = "\"size\" must not be negative";
    if (error.empty()) object.addComponent<BoxCollider>(size, settings);
    return error;
}

std::string readSphere(GameObject& object, const json& fields) {
    ColliderSettings settings;
    float radius = 0.5f;
    std::string error = readColliderSettings(fields, settings);
    if (error.empty()) error = readFloat(fields, "radius", radius, 0.0f);
    if (error.empty()) object.addComponent<SphereCollider>(radius, settings);
    return error;
}

std::string readRigidbody(GameObject& object, const json& fields) {
    RigidbodySettings settings;
    // Mass has a small positive minimum, so a template cannot ask for a massless body; Bullet
    // treats mass 0 as static.
    std::string error = readFloat(fields, "mass", settings.mass, 1e-4f);
    if (error.empty()) error = readBool(fields, "useGravity", settings.useGravity);
    if (error.empty()) error = readBool(fields, "isKinematic", settings.isKinematic);
    if (error.empty()) object.addComponent<Rigidbody>(settings);
    return error;
}

}  // namespace

// These names must match the "type" values in template files.
void PhysicsComponentReaders::registerAll(Resources& resources) {
    resources.registerComponent("BoxCollider", readBox);
    resources.registerComponent("SphereCollider", readSphere);
    resources.registerComponent("Rigidbody", readRigidbody);
}

}  // namespace engine
