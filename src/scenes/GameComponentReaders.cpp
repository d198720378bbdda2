#include "scenes/GameComponentReaders.hpp"

#include <nlohmann/json.hpp>

#include "ambient/LoadingRotation.hpp"
#include "ambient/PlaneFanRotation.hpp"
#include "ambient/RotateBackground.hpp"
#include "ambient/RotateFan.hpp"
#include "ambient/SelfRotation.hpp"
#include "level/Explode.hpp"
#include "level/ObstacleLift.hpp"
#include "level/ObstacleSlide.hpp"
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

template <class T>
engine::Resources::ComponentReader motion() {
    return [](engine::GameObject& object, const json& fields) -> std::string {
        auto& m = object.addComponent<T>();
        engine::ReaderFields f(fields);
        f.number("amplitude", m.amplitude);
        f.number("period", m.period);
        f.number("phase", m.phase);
        f.number("speed", m.speed);
        if (!f.failed() && m.period <= 0.0f) f.fail("\"period\" must be above 0");
        return f.finish();
    };
}

/// A behaviour without members of its own: any member is a mistake in the file.
template <class T>
engine::Resources::ComponentReader plain() {
    return [](engine::GameObject& object, const json& fields) -> std::string {
        engine::ReaderFields f(fields);
        if (std::string error = f.finish(); !error.empty()) return error;
        object.addComponent<T>();
        return {};
    };
}

}  // namespace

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
}

}  // namespace quorbel
