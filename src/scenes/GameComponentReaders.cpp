/*
 * Turns the JSON fields of a template's component into a live behaviour on a game object. The
 * factories return readers: functions that add one component type, take its fields through
 * ReaderFields and return an error text, empty on success. registerAll files them under the names
 * the templates use, and registerEveryReader puts the engine's readers beside them.
 */
#include "scenes/GameComponentReaders.hpp"

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "ambient/LoadingRotation.hpp"
#include "ambient/PlaneFanRotation.hpp"
#include "ambient/RotateBackground.hpp"
#include "ambient/RotateFan.hpp"
#include "ambient/SelfRotation.hpp"
#include "level/Explode.hpp"
#include "level/ObstacleLift.hpp"
#include "level/ObstacleSlide.hpp"
#include "level/ObstacleSpin.hpp"
#include "level/ObstacleSwing.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/ReaderFields.hpp"
#include "platform/core/Resources.hpp"
#include "platform/effects/EffectsComponentReaders.hpp"
#include "platform/graphics/GraphicsComponentReaders.hpp"
#include "platform/physics/PhysicsComponentReaders.hpp"

namespace quorbel {

namespace {

using nlohmann::json;

// Fits a T with `speed` and `rotation` members, so the four rotators share one reader.
template <class T>
engine::Resources::ComponentReader rotator() {
    return [](engine::GameObject& object, const json& fields) -> std::string {
        auto& r = object.addComponent<T>();
        engine::ReaderFields f(fields);
        f.number("speed", r.speed);
        f.number("rotation", r.rotation);
        return f.finish();
    };
}

// Leaves finish() to the caller, so that spin() can read its axis after these fields.
void motionFields(engine::ReaderFields& f, ObstacleMotion& m) {
    f.number("amplitude", m.amplitude);
    f.number("period", m.period);
    f.number("phase", m.phase);
    f.number("speed", m.speed);
    // Tested only while no read has failed, so a field that could not be read is not also reported
    // as out of range.
    if (!f.failed() && m.period <= 0.0f) f.fail("\"period\" must be above 0");
}

template <class T>
engine::Resources::ComponentReader motion() {
    return [](engine::GameObject& object, const json& fields) -> std::string {
        auto& m = object.addComponent<T>();
        engine::ReaderFields f(fields);
        motionFields(f, m);
        return f.finish();
    };
}

engine::Resources::ComponentReader spin() {
    return [](engine::GameObject& object, const json& fields) -> std::string {
        auto& m = object.addComponent<ObstacleSpin>();
        engine::ReaderFields f(fields);
        motionFields(f, m);
        f.vec3("axis", m.axis);
        // The negated "greater than" also refuses a NaN length, for which the comparison is false.
        // The limit is 0.001 rather than exact zero because normalizing divides by the length.
        if (!f.failed() && !(glm::length(m.axis) > 1e-3f)) f.fail("\"axis\" must not be zero");
        // Only the direction counts: an axis of {0, 0, 2} is stored as {0, 0, 1}.
        if (!f.failed()) m.axis = glm::normalize(m.axis);
        return f.finish();
    };
}

/// A behaviour without members of its own: any member is a mistake in the file.
template <class T>
engine::Resources::ComponentReader plain() {
    return [](engine::GameObject& object, const json& fields) -> std::string {
        engine::ReaderFields f(fields);
        // Checked before the component is added, unlike in the other readers: on an error the
        // object stays without it.
        if (std::string error = f.finish(); !error.empty()) return error;
        object.addComponent<T>();
        return {};
    };
}

}  // namespace

// `materials` goes to the graphics and effects readers; the others take only `resources`.
void GameComponentReaders::registerEveryReader(engine::Resources& resources, engine::MaterialLibrary& materials) {
    engine::registerGraphicsComponents(resources, materials);
    engine::registerEffectsComponents(resources, materials);
    engine::registerPhysicsComponents(resources);
    registerAll(resources);
}

void GameComponentReaders::registerAll(engine::Resources& resources) {
    resources.registerComponent("SelfRotation", rotator<SelfRotation>());
    resources.registerComponent("RotateFan", rotator<RotateFan>());
    resources.registerComponent("PlaneFanRotation", rotator<PlaneFanRotation>());
    resources.registerComponent("LoadingRotation", rotator<LoadingRotation>());
    resources.registerComponent("RotateBackground", plain<RotateBackground>());
    resources.registerComponent("Explode", plain<Explode>());
    resources.registerComponent("ObstacleSlide", motion<ObstacleSlide>());
    resources.registerComponent("ObstacleLift", motion<ObstacleLift>());
    resources.registerComponent("ObstacleSwing", motion<ObstacleSwing>());
    resources.registerComponent("ObstacleSpin", spin());
}

}  // namespace quorbel
