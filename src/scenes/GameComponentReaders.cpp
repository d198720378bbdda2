/*
 * Builds behaviours from the component entries of template files. Each registered reader adds its
 * component to the object first, then copies the numbers it finds in the JSON, and returns an
 * error text that is empty on success. Rotators and obstacle motions each share one template,
 * which fits any type with the expected field names.
 */
#include "scenes/GameComponentReaders.hpp"

#include <cmath>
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
#include "platform/core/JsonNumber.hpp"
#include "platform/core/Resources.hpp"

namespace quorbel {

namespace {

using nlohmann::json;

/// Reads an optional number member into `out`; an error text when it is not a finite float.
std::string number(const json& fields, const char* member, float& out) {
    // A missing member is no error and leaves `out` untouched, so the component keeps its own
    // default.
    auto it = fields.find(member);
    if (it == fields.end()) return {};
    if (!engine::isFloatNumber(*it)) return std::string("\"") + member + "\" must be a number";
    out = it->get<float>();
    return {};
}

template <class T>
engine::Resources::ComponentReader rotator() {
    // The first error wins: "rotation" is read only when "speed" gave none.
    return [](engine::GameObject& object, const json& fields) -> std::string {
        auto& r = object.addComponent<T>();
        std::string error = number(fields, "speed", r.speed);
        return error.empty() ? number(fields, "rotation", r.rotation) : error;
    };
}

template <class T>
engine::Resources::ComponentReader motion() {
    return [](engine::GameObject& object, const json& fields) -> std::string {
        auto& m = object.addComponent<T>();
        // The pairs hold pointers to the new component's fields, so each value is written straight
        // into it, and the first bad member ends the reading.
        for (auto [member, field] : {std::pair{"amplitude", &m.amplitude}, {"period", &m.period},
                                     {"phase", &m.phase}, {"speed", &m.speed}}) {
            if (std::string error = number(fields, member, *field); !error.empty()) return error;
        }
        // The test is on the field after reading, so it covers the component's default as well as
        // a given value; a "period" of 0 is refused.
        if (m.period <= 0.0f) return "\"period\" must be above 0";
        return {};
    };
}

}  // namespace

void GameComponentReaders::registerAll(engine::Resources& resources) {
    resources.registerComponent("SelfRotation", rotator<SelfRotation>());
    resources.registerComponent("RotateFan", rotator<RotateFan>());
    resources.registerComponent("PlaneFanRotation", rotator<PlaneFanRotation>());
    resources.registerComponent("LoadingRotation", rotator<LoadingRotation>());
    // This behaviour takes no settings, so its JSON members are ignored and reading can't fail.
    resources.registerComponent("RotateBackground", [](engine::GameObject& object, const json&) -> std::string {
        object.addComponent<RotateBackground>();
        return {};
    });
    resources.registerComponent("Explode", [](engine::GameObject& object, const json&) -> std::string {
        object.addComponent<Explode>();
        return {};
    });
    resources.registerComponent("ObstacleSlide", motion<ObstacleSlide>());
    resources.registerComponent("ObstacleLift", motion<ObstacleLift>());
    resources.registerComponent("ObstacleSwing", motion<ObstacleSwing>());
}

}  // namespace quorbel
