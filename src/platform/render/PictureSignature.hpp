#pragma once
// A digest of everything the Renderer reads from a world to draw a frame: the cameras, every
// active mesh renderer (its mesh, pose and materials), the UI (canvases, rect transforms,
// texts, images) and the window's size. Two frames with the same digest draw the same
// picture, so a loop that keeps the last digest draws only when it changes: a paused level, a
// still prompt or an idle screen costs no drawing at all. Trails and particles change with
// game time alone while they have points; while it runs, a frame with any is always new.
//
// The scene (cameras, meshes, models under a canvas, trails, particles) and the UI (canvases,
// rects, texts, images) are digested apart, so a loop can tell a menu's own animation from
// motion behind it.

#include <cstdint>

#include <glm/vec2.hpp>

namespace engine {

class World;

struct PictureSignature {
    /// Digest of the 3D scene and of everything under a mesh renderer.
    std::uint64_t scene = 0;
    /// Digest of the UI, and of the picture's size in pixels.
    std::uint64_t ui = 0;

    /// The digests of what `world` would draw now into a picture of `size` pixels.
    static PictureSignature of(const World& world, glm::ivec2 size);

    bool operator==(const PictureSignature&) const = default;
};

}  // namespace engine
