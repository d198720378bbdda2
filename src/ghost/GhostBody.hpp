#pragma once
// The ghost's look: the shapes of a skin template, each in a see-through copy of its colour,
// with nothing else of the template (no collider, so it touches nothing; no trail, no flash,
// no shadow). Drawn after the solid body, and a little smaller, so where the two meet the
// player's own body stays on top.

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace quorbel {

class GhostBody {
public:
    /// How much of its colour a ghost keeps.
    static constexpr float opacity = 0.35f;
    /// Its size against the body's.
    static constexpr float scale = 0.9f;

    /// A ghost of `skin` (a template), not under any parent, at the world's origin.
    static engine::GameObject& build(engine::World& world, const engine::GameObject& skin);
};

}  // namespace quorbel
