#pragma once
// Template-file readers for the scene's graphics data. Entries look like
//   { "type": "MeshRenderer", "mesh": "sphere", "radius": 0.3, "material": "Player",
//     "color": "#FFFFFF", "castShadows": true }
//   { "type": "Camera", "backgroundColor": "#5CDB95", "fieldOfView": 60, "nearClip": 0.3, "farClip": 1000 }
//   { "type": "TrailRenderer", "material": "PlayerTrail", "width": 0.4, "endWidth": 0, "time": 0.4, "emitting": true }
//   { "type": "ParticleEffect", "material": "Spark", "emissionRate": 40, "lifetime": 0.5, "startSize": 0.15,
//     "startSpeed": 1.5, "startColor": "#FFFFFF", "maxParticles": 100,
//     "colorOverLifetime": { "colorKeys": [{"color": "#FFFFFF", "time": 0}],
//                            "alphaKeys": [{"alpha": 1, "time": 0}, {"alpha": 0, "time": 1}] } }
// "material" names a shared material of the library (every copy of the template shares it,
// and the colour theme recolours it); with "color" as well the component gets its own copy of
// that material in that colour instead. Mesh size members depend on the mesh:
//   cube: size (one or three numbers); sphere: radius, segments, rings;
//   cylinder and cone: radius, height, segments; capsule: radius, height, segments, rings;
//   torus: majorRadius, minorRadius, segments, sides.
// A wrong or unknown member fails the entry with a line saying which and why.

namespace engine {

class Resources;
class MaterialLibrary;

class GraphicsComponentReaders {
public:
    /// Registers the readers of "MeshRenderer", "Camera", "TrailRenderer" and "ParticleEffect".
    /// The readers keep a reference to `materials`, which must outlive `resources`' use of them.
    static void registerAll(Resources& resources, MaterialLibrary& materials);
};

/// Same as GraphicsComponentReaders::registerAll.
inline void registerGraphicsComponents(Resources& resources, MaterialLibrary& materials) {
    GraphicsComponentReaders::registerAll(resources, materials);
}

}  // namespace engine
