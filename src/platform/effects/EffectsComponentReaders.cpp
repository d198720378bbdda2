/*
 * Turns JSON entries into effect components on a game object. Each component reader collects the
 * members into local settings through ReaderFields, which gathers errors, and adds the component
 * only once finish() returns an empty text; a failed entry therefore returns its error and leaves
 * the object without that component. registerEffectsComponents() ties the readers to their type
 * names and hands the trail and particle readers the material library they need.
 */
#include "platform/effects/EffectsComponentReaders.hpp"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/GameObject.hpp"
#include "platform/core/ReaderFields.hpp"
#include "platform/core/Resources.hpp"
#include "platform/effects/MeshExplosion.hpp"
#include "platform/effects/MeshShatter.hpp"
#include "platform/effects/ParticleEffect.hpp"
#include "platform/effects/TrailRenderer.hpp"
#include "platform/graphics/MaterialLibrary.hpp"
#include "platform/graphics/MaterialReader.hpp"

namespace engine {

namespace {

/// Widths and sizes beyond this are no effect anyone sees.
constexpr float maxSize = 1000.0f;

std::string readMeshExplosion(GameObject& object, const nlohmann::json& fields) {
    ReaderFields f(fields);
    MeshExplosionSettings settings;
    f.integer("maxFragments", settings.maxFragments, 1, MeshShatter::fragmentLimit);
    // A lifetime of 0 would remove the pieces before anyone saw them.
    f.number("lifetime", settings.lifetime, 0.05f, 60.0f);
    f.number("speed", settings.speed, 0.0f, 100.0f);
    if (std::string error = f.finish(); !error.empty()) return error;
    object.addComponent<MeshExplosion>(settings);
    return {};
}

std::string readTrail(GameObject& object, const nlohmann::json& fields, MaterialLibrary& library) {
    ReaderFields f(fields);
    // A scratch TrailRenderer supplies the defaults for absent members and is never attached; its
    // values are copied to the real one after finish() has passed.
    TrailRenderer settings;
    f.boolean("emitting", settings.emitting);
    f.number("width", settings.width, 0.0f, maxSize);
    f.number("endWidth", settings.endWidth, 0.0f, maxSize);
    f.number("time", settings.time, 0.0f, 600.0f);
    auto material = readMaterial(f, library, "Trail");
    if (std::string error = f.finish(); !error.empty()) return error;
    TrailRenderer& trail = object.addComponent<TrailRenderer>();
    trail.emitting = settings.emitting;
    trail.width = settings.width;
    trail.endWidth = settings.endWidth;
    trail.time = settings.time;
    trail.material = std::move(material);
    return {};
}

// Errors inside the gradient are gathered in `g` and passed to `f` at the end, so a bad key fails
// the whole entry when readParticles() calls f.finish(). A Gradient is returned even then, and is
// dropped with the unused settings.
Gradient readGradient(ReaderFields& f, const nlohmann::json& json) {
    ReaderFields g(json, "\"colorOverLifetime\": ");
    std::vector<GradientColorKey> colorKeys;
    std::vector<GradientAlphaKey> alphaKeys;
    const auto eachKey = [&](const char* list, auto&& read) {
        const nlohmann::json& keys = g.member(list);
        // A null list leaves its keys empty and is no error; after an earlier failure nothing more
        // is read.
        if (keys.is_null() || g.failed()) return;
        if (!keys.is_array()) return g.fail(std::string("\"") + list + "\" must be a list");
        for (std::size_t i = 0; i < keys.size() && !g.failed(); ++i) {
            // The prefix names the element, counted from 0: the third alpha key gets
            // "alphaKeys[2]: ".
            ReaderFields k(keys[i], std::string(list) + "[" + std::to_string(i) + "]: ");
            read(k);
            if (std::string error = k.finish(); !error.empty()) g.fail(error);
        }
    };
    eachKey("colorKeys", [&](ReaderFields& k) {
        GradientColorKey key;
        k.color("color", key.color);
        k.number("time", key.time, 0.0f, 1.0f);
        colorKeys.push_back(key);
    });
    eachKey("alphaKeys", [&](ReaderFields& k) {
        GradientAlphaKey key;
        k.number("alpha", key.alpha, 0.0f, 1.0f);
        k.number("time", key.time, 0.0f, 1.0f);
        alphaKeys.push_back(key);
    });
    if (std::string error = g.finish(); !error.empty()) f.fail(error);
    return Gradient(std::move(colorKeys), std::move(alphaKeys));
}

std::string readParticles(GameObject& object, const nlohmann::json& fields, MaterialLibrary& library) {
    ReaderFields f(fields);
    ParticleEffect settings;
    f.number("emissionRate", settings.emissionRate, 0.0f, 10000.0f);
    f.number("lifetime", settings.lifetime, 0.0f, 600.0f);
    f.number("startSize", settings.startSize, 0.0f, maxSize);
    f.number("startSpeed", settings.startSpeed, 0.0f, maxSize);
    f.color("startColor", settings.startColor);
    f.integer("maxParticles", settings.maxParticles, 0, 10000);
    // The presence of the member is what turns the gradient on; the entry has no separate flag for
    // it.
    if (f.has("colorOverLifetime")) {
        settings.colorOverLifetime = readGradient(f, f.member("colorOverLifetime"));
        settings.colorOverLifetimeEnabled = true;
    }
    auto material = readMaterial(f, library, "Particle");
    if (std::string error = f.finish(); !error.empty()) return error;
    ParticleEffect& effect = object.addComponent<ParticleEffect>(settings);
    effect.material = std::move(material);
    return {};
}

}  // namespace

void registerEffectsComponents(Resources& resources, MaterialLibrary& materials) {
    // The lambdas copy this pointer, not the library, so they stay usable after this function
    // returns for as long as the library lives.
    MaterialLibrary* library = &materials;
    resources.registerComponent("MeshExplosion", readMeshExplosion);
    resources.registerComponent("TrailRenderer", [library](GameObject& o, const nlohmann::json& f) {
        return readTrail(o, f, *library);
    });
    resources.registerComponent("ParticleEffect", [library](GameObject& o, const nlohmann::json& f) {
        return readParticles(o, f, *library);
    });
}

}  // namespace engine
