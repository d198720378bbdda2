#pragma once
// The built-in meshes: cube, sphere, cylinder, capsule, cone and torus. Each is built once per
// settings per process and shared (meshes are immutable once built), so every renderer of a
// unit cube holds the same Mesh.
//
// Every shape is centred on the origin and closed; round shapes turn about +Y. Triangles are
// wound so that cross(b - a, c - a) points out of the shape, matching the vertex normals —
// counter-clockwise seen from outside in a right-handed frame (see Camera for what that means
// on screen). UVs: u goes once around the Y axis, v from bottom (0) to top (1); caps and cube
// faces map a full 0..1 square.

#include <memory>
#include <string_view>

#include "platform/graphics/PrimitiveSettings.hpp"

namespace engine {

struct Mesh;

enum class PrimitiveType { Cube, Sphere, Cylinder, Capsule, Cone, Torus };

class Primitives {
public:
    /// A box, 1 × 1 × 1 by default.
    static std::shared_ptr<const Mesh> cube(const CubeSettings& settings = {});
    /// A UV sphere, radius 0.5 by default.
    static std::shared_ptr<const Mesh> sphere(const SphereSettings& settings = {});
    /// A closed cylinder, radius 0.5 and height 2 by default.
    static std::shared_ptr<const Mesh> cylinder(const CylinderSettings& settings = {});
    /// A capsule, radius 0.5 and height 2 by default.
    static std::shared_ptr<const Mesh> capsule(const CapsuleSettings& settings = {});
    /// A cone, base radius 0.5 and height 1 by default.
    static std::shared_ptr<const Mesh> cone(const ConeSettings& settings = {});
    /// A torus 1 unit across by default (major radius 0.375, tube radius 0.125).
    static std::shared_ptr<const Mesh> torus(const TorusSettings& settings = {});

    /// The shape of `type` with its default settings.
    static std::shared_ptr<const Mesh> ofType(PrimitiveType type);
    /// The type named "cube", "sphere", "cylinder", "capsule", "cone" or "torus"; false for
    /// any other name (`type` is then left as it was).
    static bool typeNamed(std::string_view name, PrimitiveType& type);
};

}  // namespace engine
