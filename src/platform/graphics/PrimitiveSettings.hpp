#pragma once
// Sizes and tessellation of the built-in meshes. Every shape is centred on the origin; round
// shapes turn about +Y. Counts outside their range are clamped by Primitives.

#include <glm/vec3.hpp>

namespace engine {

/// A box; 24 vertices so each face has its own normals and a full 0..1 UV square.
struct CubeSettings {
    glm::vec3 size{1.0f};  ///< full edge lengths
};

/// A UV sphere (poles on the Y axis).
struct SphereSettings {
    float radius = 0.5f;
    int segments = 24;  ///< around the Y axis, 3..256
    int rings = 16;     ///< from pole to pole, 2..256
};

/// A closed cylinder standing on the Y axis, caps included.
struct CylinderSettings {
    float radius = 0.5f;
    float height = 2.0f;  ///< full height, from -height/2 to +height/2
    int segments = 24;    ///< around the Y axis, 3..256
};

/// A capsule: a cylinder with a half sphere on each end, standing on the Y axis.
struct CapsuleSettings {
    float radius = 0.5f;
    float height = 2.0f;  ///< full height, ends included; taken as 2 × radius when smaller
    int segments = 24;    ///< around the Y axis, 3..256
    int rings = 8;        ///< per half sphere, pole to equator, 1..128
};

/// A cone with its apex up, its base disc closed.
struct ConeSettings {
    float radius = 0.5f;  ///< radius of the base
    float height = 1.0f;  ///< base at -height/2, apex at +height/2
    int segments = 24;    ///< around the Y axis, 3..256
};

/// A ring lying in the XZ plane around the Y axis.
struct TorusSettings {
    float majorRadius = 0.375f;  ///< from the centre to the middle of the tube
    float minorRadius = 0.125f;  ///< radius of the tube
    int segments = 32;           ///< around the Y axis, 3..256
    int sides = 16;              ///< around the tube, 3..256
};

}  // namespace engine
