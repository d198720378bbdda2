/*
 * Turns template entries into MeshRenderer and Camera components. Each reader pulls its members
 * through one ReaderFields, which keeps the first error, then calls finish() and adds the
 * component only if that returns an empty string. A failed entry therefore returns its error text
 * and leaves the object without the new component.
 */
#include "platform/graphics/GraphicsComponentReaders.hpp"

#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/GameObject.hpp"
#include "platform/core/QuotedText.hpp"
#include "platform/core/Resources.hpp"
#include "platform/graphics/Camera.hpp"
#include "platform/graphics/Material.hpp"
#include "platform/graphics/MaterialLibrary.hpp"
#include "platform/graphics/MaterialReader.hpp"
#include "platform/graphics/MeshRenderer.hpp"
#include "platform/graphics/Primitives.hpp"
#include "platform/core/ReaderFields.hpp"

namespace engine {

namespace {

// Values beyond these limits fail the entry: a segment count of 300 is an error here, whereas
// Primitives would clamp it to 256.
constexpr float maxSize = 1000.0f;
constexpr int maxSegments = 256;

// Returns nullptr with an error recorded in `f` when the name is missing or unknown. A bad size is
// also recorded in `f`, but a mesh may still come back, so the caller must rely on finish() and
// not on the pointer.
std::shared_ptr<const Mesh> readMesh(ReaderFields& f) {
    std::string name;
    f.text("mesh", name);
    if (f.failed()) return nullptr;
    PrimitiveType type{};
    if (name.empty()) {
        f.fail("needs a \"mesh\": cube, sphere, cylinder, capsule, cone or torus");
        return nullptr;
    }
    if (!Primitives::typeNamed(name, type)) {
        f.fail("unknown mesh " + quotedText(name) + " (cube, sphere, cylinder, capsule, cone or torus)");
        return nullptr;
    }
    // Each case asks only for its own shape's members, so finish() rejects a "radius" on a cube as
    // unknown. Absent members keep the defaults of the settings struct.
    switch (type) {
        case PrimitiveType::Cube: {
            CubeSettings s;
            f.vec3("size", s.size, 0.0f, maxSize);
            return Primitives::cube(s);
        }
        case PrimitiveType::Sphere: {
            SphereSettings s;
            f.number("radius", s.radius, 0.0f, maxSize);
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
            // Rings count per half sphere, so the limit is 256 / 2 = 128 for each end.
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
    // Must follow every getter, because finish() reports any member not yet asked for.
    if (std::string error = f.finish(); !error.empty()) return error;
    MeshRenderer& renderer = object.addComponent<MeshRenderer>(std::move(mesh), std::move(material));
    renderer.castShadows = castShadows;
    return {};
}

// Reads into a local Camera first, so absent members keep the class defaults. A setting added here
// must also be copied to the new component below.
std::string readCamera(GameObject& object, const nlohmann::json& fields) {
    ReaderFields f(fields);
    Camera settings;
    f.color("backgroundColor", settings.backgroundColor);
    f.number("fieldOfView", settings.fieldOfView, 1.0f, 179.0f);
    f.number("nearClip", settings.nearClip, 0.001f, 1e6f);
    f.number("farClip", settings.farClip, 0.001f, 1e7f);
    // Compares the final values, defaults included: "nearClip": 2000 alone fails, since farClip
    // stays at 1000.
    if (!f.failed() && settings.farClip <= settings.nearClip) f.fail("\"farClip\" must be greater than \"nearClip\"");
    if (std::string error = f.finish(); !error.empty()) return error;
    Camera& camera = object.addComponent<Camera>();
    camera.backgroundColor = settings.backgroundColor;
    camera.fieldOfView = settings.fieldOfView;
    camera.nearClip = settings.nearClip;
    camera.farClip = settings.farClip;
    return {};
}

}  // namespace

void GraphicsComponentReaders::registerAll(Resources& resources, MaterialLibrary& materials) {
    // The stored reader copies this pointer and does not own the library.
    MaterialLibrary* library = &materials;
    resources.registerComponent("MeshRenderer", [library](GameObject& o, const nlohmann::json& f) {
        return readMeshRenderer(o, f, *library);
    });
    resources.registerComponent("Camera", [](GameObject& o, const nlohmann::json& f) { return readCamera(o, f); });
}

}  // namespace engine
