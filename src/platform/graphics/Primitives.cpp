/*
 * Turns shape settings into shared, immutable meshes. Each shape function first brings its
 * settings into range, then forms a key from the type and the resulting numbers, and passes
 * cached() a lambda that builds the mesh if that key is new. Because the key and the builder both
 * use the adjusted copy, requests that differ just in out-of-range values end up with one mesh.
 * ofType() and typeNamed() sit on top, leading from a name to a type to a default shape.
 */
#include "platform/graphics/Primitives.hpp"

#include <algorithm>
#include <array>
#include <map>
#include <mutex>
#include <utility>

#include "platform/core/Mesh.hpp"
#include "platform/graphics/PrimitiveShapes.hpp"

namespace engine {

namespace {

using Key = std::pair<PrimitiveType, std::array<float, 4>>;

// Meshes are immutable once built, so one cache serves every world of the process. The lock
// is for the rare tool that builds meshes off the main thread.

template <class Build>
std::shared_ptr<const Mesh> cached(const Key& key, Build&& build) {
    // Statics in a template exist once per Build type, and each shape function passes its own
    // lambda type, so each shape has its own lock and map.
    static std::mutex lock;
    static std::map<Key, std::shared_ptr<const Mesh>> meshes;
    // Held through the build, so two threads asking for the same new key build it once. A build
    // must therefore not request the same shape through Primitives, as it would lock this mutex
    // twice.
    std::lock_guard guard(lock);
    auto it = meshes.find(key);
    if (it != meshes.end()) return it->second;
    auto mesh = std::make_shared<const Mesh>(build());
    // Entries are not removed, so each distinct size stays in memory until the process ends, even
    // after its last renderer is gone.
    meshes.emplace(key, mesh);
    return mesh;
}

int clampCount(int count, int low, int high) { return std::clamp(count, low, high); }
float nonNegative(float value) { return std::max(value, 0.0f); }

}  // namespace

std::shared_ptr<const Mesh> Primitives::cube(const CubeSettings& settings) {
    // Clamps each axis separately: (2, -1, 3) becomes (2, 0, 3), a flat box. Unused key slots are
    // filled with 0.
    const CubeSettings s{.size = glm::max(settings.size, glm::vec3(0.0f))};
    return cached({PrimitiveType::Cube, {s.size.x, s.size.y, s.size.z, 0.0f}},
                  [&] { return primitive_shapes::makeCube(s); });
}

std::shared_ptr<const Mesh> Primitives::sphere(const SphereSettings& settings) {
    const SphereSettings s{.radius = nonNegative(settings.radius),
                           .segments = clampCount(settings.segments, 3, 256),
                           .rings = clampCount(settings.rings, 2, 256)};
    // Counts are at most 256 here, so they convert to float exactly and different counts cannot
    // share a key.
    return cached({PrimitiveType::Sphere, {s.radius, float(s.segments), float(s.rings), 0.0f}},
                  [&] { return primitive_shapes::makeSphere(s); });
}

std::shared_ptr<const Mesh> Primitives::cylinder(const CylinderSettings& settings) {
    const CylinderSettings s{.radius = nonNegative(settings.radius),
                             .height = nonNegative(settings.height),
                             .segments = clampCount(settings.segments, 3, 256)};
    return cached({PrimitiveType::Cylinder, {s.radius, s.height, float(s.segments), 0.0f}},
                  [&] { return primitive_shapes::makeCylinder(s); });
}

std::shared_ptr<const Mesh> Primitives::capsule(const CapsuleSettings& settings) {
    const float radius = nonNegative(settings.radius);
    // Uses the clamped radius, so the height never drops below the two half spheres: radius 0.5
    // with height 0.4 gives height 1, which is a plain sphere.
    const CapsuleSettings s{.radius = radius,
                            .height = std::max(settings.height, 2.0f * radius),
                            .segments = clampCount(settings.segments, 3, 256),
                            .rings = clampCount(settings.rings, 1, 128)};
    return cached({PrimitiveType::Capsule, {s.radius, s.height, float(s.segments), float(s.rings)}},
                  [&] { return primitive_shapes::makeCapsule(s); });
}

std::shared_ptr<const Mesh> Primitives::cone(const ConeSettings& settings) {
    const ConeSettings s{.radius = nonNegative(settings.radius),
                         .height = nonNegative(settings.height),
                         .segments = clampCount(settings.segments, 3, 256)};
    return cached({PrimitiveType::Cone, {s.radius, s.height, float(s.segments), 0.0f}},
                  [&] { return primitive_shapes::makeCone(s); });
}

std::shared_ptr<const Mesh> Primitives::torus(const TorusSettings& settings) {
    const TorusSettings s{.majorRadius = nonNegative(settings.majorRadius),
                          .minorRadius = nonNegative(settings.minorRadius),
                          .segments = clampCount(settings.segments, 3, 256),
                          .sides = clampCount(settings.sides, 3, 256)};
    // Fills all four key slots; another torus setting would need a wider array, or meshes
    // differing in it would be mixed up.
    return cached({PrimitiveType::Torus, {s.majorRadius, s.minorRadius, float(s.segments), float(s.sides)}},
                  [&] { return primitive_shapes::makeTorus(s); });
}

std::shared_ptr<const Mesh> Primitives::ofType(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Cube: return cube();
        case PrimitiveType::Sphere: return sphere();
        case PrimitiveType::Cylinder: return cylinder();
        case PrimitiveType::Capsule: return capsule();
        case PrimitiveType::Cone: return cone();
        case PrimitiveType::Torus: return torus();
    }
    // Reached just for a value outside the enumerators; a new type needs a case above and an entry
    // in typeNamed().
    return nullptr;
}

bool Primitives::typeNamed(std::string_view name, PrimitiveType& type) {
    static constexpr std::array<std::pair<std::string_view, PrimitiveType>, 6> names{{
        {"cube", PrimitiveType::Cube},
        {"sphere", PrimitiveType::Sphere},
        {"cylinder", PrimitiveType::Cylinder},
        {"capsule", PrimitiveType::Capsule},
        {"cone", PrimitiveType::Cone},
        {"torus", PrimitiveType::Torus},
    }};
    // The comparison is exact, so "Cube" does not match "cube".
    for (const auto& [text, t] : names) {
        if (text == name) {
            type = t;
            return true;
        }
    }
    return false;
}

}  // namespace engine
