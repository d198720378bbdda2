/*
 * Turns the JSON fields of a scene object into MeshRenderer, Camera, TrailRenderer and
 * ParticleEffect components. registerAll() ties each type name to a reader, which returns an empty
 * string on success or an error text. A reader collects values and problems through one
 * ReaderFields, starting from the component's own defaults, and calls finish() before it touches
 * the object, so bad fields leave no half-configured component behind. Helpers for meshes,
 * materials and gradients report through the same ReaderFields, so their return value counts only
 * once finish() comes back empty.
 */
#include "platform/graphics/GraphicsComponentReaders.hpp"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/GameObject.hpp"
#include "platform/core/QuotedText.hpp"
#include "platform/core/Resources.hpp"
#include "platform/effects/ParticleEffect.hpp"
#include "platform/effects/TrailRenderer.hpp"
#include "platform/graphics/Camera.hpp"
#include "platform/graphics/Material.hpp"
#include "platform/graphics/MaterialLibrary.hpp"
#include "platform/graphics/MeshRenderer.hpp"
#include "platform/graphics/Primitives.hpp"
#include "platform/graphics/ReaderFields.hpp"

namespace engine {

namespace {

// Shared upper bound for lengths, widths and the particle start speed.
constexpr float maxSize = 1000.0f;
// Caps mesh detail from scene data: a sphere gets at most 256 segments by 256 rings.
constexpr int maxSegments = 256;

/// The library's material named by "material" (or `fallback`), or an own copy of it in the
/// colour "color" when that is given.
std::shared_ptr<Material> readMaterial(ReaderFields& f, MaterialLibrary& library, const char* fallback) {
    // Each component type brings its own fallback name, used when the fields name no material.
    std::string name = fallback;
    f.text("material", name);
    Color own{0.0f};
    const bool hasColor = f.has("color");
    f.color("color", own);
    // Stops before the lookup when any earlier field failed, the mesh included; the caller then
    // returns the error and drops the null.
    if (f.failed()) return nullptr;
    std::shared_ptr<Material> shared = library.get(name);
    // Without "color" the object holds the library's own instance, so a later change to that
    // material shows on every object using it. The copy below keeps a tint private to this object.
    if (!hasColor) return shared;
    auto copy = std::make_shared<Material>(*shared);
    copy->setColor(own);
    return copy;
}

std::shared_ptr<const Mesh> readMesh(ReaderFields& f) {
    std::string name;
    f.text("mesh", name);
    if (f.failed()) return nullptr;
    PrimitiveType type{};
    // Checked apart from the unknown-name case so that a missing "mesh" gets a message saying what
    // is needed, not one quoting an empty name.
    if (name.empty()) {
        f.fail("needs a \"mesh\": cube, sphere, cylinder, capsule, cone or torus");
        return nullptr;
    }
    if (!Primitives::typeNamed(name, type)) {
        f.fail("unknown mesh " + quotedText(name) + " (cube, sphere, cylinder, capsule, cone or torus)");
        return nullptr;
    }
    // Each case fills a settings struct whose initial values serve as defaults, and reads only the
    // fields that shape has. A new PrimitiveType needs its own case here, or it falls through to
    // the null return, and its name belongs in both messages above.
    switch (type) {
        case PrimitiveType::Cube: {
            CubeSettings s;
            f.vec3("size", s.size, 0.0f, maxSize);
            return Primitives::cube(s);
        }
        case PrimitiveType::Sphere: {
            SphereSettings s;
            f.number("radius", s.radius, 0.0f, maxSize);
            // Three segments are the fewest that enclose an area; the same minimum holds for the
            // other round shapes.
            f.integer("segments", s.segments, 3, maxSegments);
            f.integer("rings", s.rings, 2, maxSegments);
            return Primitives::sphere(s);
        }
        case PrimitiveType::Cylinder: {
            CylinderSettings s;
            f.number("radius", s.radius, 0.0f, maxSize);
            f.number("height", s.height, 0.0f, maxSize);
            f.integer("segments", s.segments, 3, maxSegments);
            return Primitives::cylinder(s);
        }
        case PrimitiveType::Capsule: {
            CapsuleSettings s;
            f.number("radius", s.radius, 0.0f, maxSize);
            f.number("height", s.height, 0.0f, maxSize);
            f.integer("segments", s.segments, 3, maxSegments);
            // Rings stop at 128 here, half the limit a sphere has.
            f.integer("rings", s.rings, 1, maxSegments / 2);
            return Primitives::capsule(s);
        }
        case PrimitiveType::Cone: {
            ConeSettings s;
            f.number("radius", s.radius, 0.0f, maxSize);
            f.number("height", s.height, 0.0f, maxSize);
            f.integer("segments", s.segments, 3, maxSegments);
            return Primitives::cone(s);
        }
        case PrimitiveType::Torus: {
            TorusSettings s;
            f.number("majorRadius", s.majorRadius, 0.0f, maxSize);
            f.number("minorRadius", s.minorRadius, 0.0f, maxSize);
            f.integer("segments", s.segments, 3, maxSegments);
            f.integer("sides", s.sides, 3, maxSegments);
            return Primitives::torus(s);
        }
    }
    return nullptr;
}

std::string readMeshRenderer(GameObject& object, const nlohmann::json& fields, MaterialLibrary& library) {
    ReaderFields f(fields);
    auto mesh = readMesh(f);
    auto material = readMaterial(f, library, "Default");
    bool castShadows = true;
    f.boolean("castShadows", castShadows);
    // Must come after the last field is read and before addComponent: it gathers the failures of
    // the mesh, material and shadow fields, and past it the pointers can be moved into the
    // renderer.
    if (std::string error = f.finish(); !error.empty()) return error;
    MeshRenderer& renderer = object.addComponent<MeshRenderer>(std::move(mesh), std::move(material));
    renderer.castShadows = castShadows;
    return {};
}

std::string readCamera(GameObject& object, const nlohmann::json& fields) {
    ReaderFields f(fields);
    // A detached Camera supplies the defaults and holds the values until they have passed. A new
    // setting must be both read here and copied to the added component below, or it is silently
    // lost.
    Camera settings;
    f.color("backgroundColor", settings.backgroundColor);
    f.number("fieldOfView", settings.fieldOfView, 1.0f, 179.0f);
    f.number("nearClip", settings.nearClip, 0.001f, 1e6f);
    f.number("farClip", settings.farClip, 0.001f, 1e7f);
    // The two ranges overlap, so the order needs its own check, made only when both values were
    // read properly. Defaults count too: "farClip" 0.2 alone is in range but fails against the
    // default nearClip of 0.3.
    if (!f.failed() && settings.farClip <= settings.nearClip) f.fail("\"farClip\" must be greater than \"nearClip\"");
    if (std::string error = f.finish(); !error.empty()) return error;
    Camera& camera = object.addComponent<Camera>();
    camera.backgroundColor = settings.backgroundColor;
    camera.fieldOfView = settings.fieldOfView;
    camera.nearClip = settings.nearClip;
    camera.farClip = settings.farClip;
    return {};
}

std::string readTrail(GameObject& object, const nlohmann::json& fields, MaterialLibrary& library) {
    ReaderFields f(fields);
    // Works like the camera reader: a detached trail holds the values, which are copied one by one
    // after finish().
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

Gradient readGradient(ReaderFields& f, const nlohmann::json& json) {
    // Errors climb through three nested readers: a key's into g, g's into f, and f's out of
    // readParticles. The prefixes record the place, so the third colour key is read under
    // "colorKeys[2]: ".
    ReaderFields g(json, "\"colorOverLifetime\": ");
    std::vector<GradientColorKey> colorKeys;
    std::vector<GradientAlphaKey> alphaKeys;
    const auto eachKey = [&](const char* list, auto&& read) {
        const nlohmann::json& keys = g.member(list);
        // An absent list is allowed and leaves its key vector empty; the Gradient is then built
        // from the other list alone.
        if (keys.is_null() || g.failed()) return;
        if (!keys.is_array()) return g.fail(std::string("\"") + list + "\" must be a list");
        // Stops at the first bad key, since g has failed by then.
        for (std::size_t i = 0; i < keys.size() && !g.failed(); ++i) {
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
    // Passing the error on to f is what makes readParticles reject the component; the gradient
    // returned below is then discarded.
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
    // The presence of "colorOverLifetime" is itself the switch; there is no separate flag to set
    // in the fields.
    if (f.has("colorOverLifetime")) {
        settings.colorOverLifetime = readGradient(f, f.member("colorOverLifetime"));
        settings.colorOverLifetimeEnabled = true;
    }
    auto material = readMaterial(f, library, "Particle");
    if (std::string error = f.finish(); !error.empty()) return error;
    // Constructs the component from the settings object, so a setting missing from
    // ParticleEffect's hand-written copy constructor would not arrive here. The material was kept
    // apart and is assigned afterwards.
    ParticleEffect& effect = object.addComponent<ParticleEffect>(settings);
    effect.material = std::move(material);
    return {};
}

}  // namespace

void GraphicsComponentReaders::registerAll(Resources& resources, MaterialLibrary& materials) {
    // The lambdas keep this plain pointer and use it whenever a component is read, long after this
    // call, so the library must outlive the registered readers. The camera reader needs no
    // material and captures nothing.
    MaterialLibrary* library = &materials;
    resources.registerComponent("MeshRenderer", [library](GameObject& o, const nlohmann::json& f) {
        return readMeshRenderer(o, f, *library);
    });
    resources.registerComponent("Camera", [](GameObject& o, const nlohmann::json& f) { return readCamera(o, f); });
    resources.registerComponent("TrailRenderer", [library](GameObject& o, const nlohmann::json& f) {
        return readTrail(o, f, *library);
    });
    resources.registerComponent("ParticleEffect", [library](GameObject& o, const nlohmann::json& f) {
        return readParticles(o, f, *library);
    });
}

}  // namespace engine
