#pragma once
// Template-file readers for the scene's graphics data. Entries look like
//   { "type": "MeshRenderer", "mesh": "sphere", "radius": 0.3, "material": "Player",
//     "color": "#FFFFFF", "castShadows": true }
//   { "type": "Camera", "backgroundColor": "#5CDB95", "fieldOfView": 60, "nearClip": 0.3, "farClip": 1000 }
// "material" and "color" are read as MaterialReader.hpp says. Mesh size members depend on the mesh:
//   cube: size (one or three numbers); sphere: radius, segments, rings;
//   cylinder and cone: radius, height, segments; capsule: radius, height, segments, rings;
//   torus: majorRadius, minorRadius, segments, sides.
// A wrong or unknown member fails the entry with a line saying which and why.

namespace engine {

class Resources;
class MaterialLibrary;

class GraphicsComponentReaders {
public:
    /// Registers the readers of "MeshRenderer" and "Camera".
    /// The readers keep a reference to `materials`, which must outlive `resources`' use of them.
    static void registerAll(Resources& resources, MaterialLibrary& materials);
};

/// Same as GraphicsComponentReaders::registerAll.
inline void registerGraphicsComponents(Resources& resources, MaterialLibrary& materials) {
    GraphicsComponentReaders::registerAll(resources, materials);
}

}  // namespace engine
