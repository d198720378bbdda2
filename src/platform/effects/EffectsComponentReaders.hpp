#pragma once
// Template-file readers of the effects components. Entries look like
//   { "type": "MeshExplosion", "maxFragments": 16, "lifetime": 1.5, "speed": 4 }
//   { "type": "TrailRenderer", "material": "PlayerTrail", "width": 0.4, "endWidth": 0, "time": 0.4, "emitting": true }
//   { "type": "ParticleEffect", "material": "Spark", "emissionRate": 40, "lifetime": 0.5, "startSize": 0.15,
//     "startSpeed": 1.5, "startColor": "#FFFFFF", "maxParticles": 100,
//     "colorOverLifetime": { "colorKeys": [{"color": "#FFFFFF", "time": 0}],
//                            "alphaKeys": [{"alpha": 1, "time": 0}, {"alpha": 0, "time": 1}] } }
// Every member is optional (absent ones keep the component's defaults); "material" and "color"
// are read as MaterialReader.hpp says. A wrong or unknown member fails the entry with a line
// saying which and why.

namespace engine {

class MaterialLibrary;
class Resources;

/// Registers the readers of "MeshExplosion", "TrailRenderer" and "ParticleEffect" with
/// `resources`. They keep a reference to `materials`, which must outlive their use.
void registerEffectsComponents(Resources& resources, MaterialLibrary& materials);

}  // namespace engine
