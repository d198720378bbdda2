#pragma once
// How a shattered mesh flies apart. Distances in world units, times in seconds of scaled game
// time, angles in degrees.

#include <cstdint>

namespace engine {

/// Settings of one MeshExplosion (and of the explosions it sets off).
struct MeshExplosionSettings {
    /// Most fragments one explosion makes (1..256). A mesh with fewer triangles gives one
    /// fragment per triangle.
    int maxFragments = 24;
    /// Seconds from the explosion until the fragments have faded out and are removed.
    float lifetime = 1.5f;
    /// Outward launch speed of the fastest fragment; each draws 60–100 % of it.
    float speed = 4.0f;
    /// Upward speed added on launch at most; each draws 50–100 % of it.
    float upwardSpeed = 2.0f;
    /// Fastest spin of a fragment, in degrees per second; each draws 50–100 % of it.
    float spin = 360.0f;
    /// Downward acceleration of the fragments.
    float gravity = 9.81f;
    /// How far each fragment's back face sits behind the surface, so it looks solid as it turns.
    float thickness = 0.05f;
    /// Seed of the explosion's own random source (never the world's: the effect is cosmetic).
    std::uint64_t seed = 0x5eed'f7a9'0c31'4b27ull;
};

}  // namespace engine
