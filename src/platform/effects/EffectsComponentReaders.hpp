#pragma once
// Template-file readers of the effects components. An entry looks like
//   { "type": "MeshExplosion", "maxFragments": 16, "lifetime": 1.5, "speed": 4 }
// Every member is optional (absent ones keep MeshExplosionSettings' defaults); a wrong or
// unknown member fails the entry with a line saying which and why.

namespace engine {

class Resources;

/// Registers the reader of "MeshExplosion" with `resources`.
void registerEffectsComponents(Resources& resources);

}  // namespace engine
