#pragma once
// The ghost's look: the main shape of a skin template (every skin has its body on the
// template's root) in a see-through copy of its colour, and nothing else of the template: no
// collider, so it touches nothing; no trail, flash or shadow; no details (eyes, tufts), which
// under a see-through shell read as clutter and would each cost a blended draw of their own.
// Drawn after the solid body, and a little smaller, so where the two meet the player's own
// body stays on top.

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

    /// A ghost of `skin` (a template), not under any parent, at the world's origin. A skin with
    /// no shape of its own on its root makes an empty ghost.
    static engine::GameObject& build(engine::World& world, const engine::GameObject& skin);
};

}  // namespace quorbel
