#pragma once
// The physics of a running level in a plain Bullet world, driven the way a program that used
// Bullet directly would drive it: the same shapes, filters, masses, sweep settings and
// broadphase pads (engine::DynamicsWorld), the
// road with its internal-edge contacts, and per frame only the teleports the game really made,
// one fixed step, a scan of the contact points and the dynamic poses read back. It is the
// floor the game's own frame is measured against: whatever the game's frame costs beyond it
// is the engine's and the game's own work.
//
// A scene is copied from a World at one moment (every collider that has a physics body). The
// game then plays on and `record()` notes, after each of its frames, which bodies game code
// moved; `replay()` runs one bare frame from such a note. Recording reads the game world and
// is never timed; the replay touches Bullet only.

#include <cstddef>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace bench {

class BareScene {
public:
    /// One teleport: body `index` goes to the pose (of its Bullet body, centre offset included).
    struct Move {
        std::size_t index;
        glm::vec3 position;
        glm::quat rotation;
        /// The collider left the physics world (its object went inactive or was destroyed).
        bool leaves = false;
    };
    using Frame = std::vector<Move>;

    /// A copy of `world`'s physics bodies as they are now (velocities included).
    explicit BareScene(engine::World& world);
    ~BareScene();
    BareScene(const BareScene&) = delete;
    BareScene& operator=(const BareScene&) = delete;

    /// The bodies game code moved in the frame `world` just ran (their next push).
    Frame record(engine::World& world) const;
    /// One bare frame: the teleports, one 1/60 s step, the contact scan, the poses read back.
    void replay(const Frame& moves);

    /// The shatter's pieces as a program using Bullet directly would know them: the game's
    /// piece settings, read from its first piece, each piece's pose, and the explosion.
    struct Pieces;
    /// The pieces the game just made under `holder`, thrown by an explosion at `centre` of
    /// `force`, `radius` and `upward` lift (read from the game world; never timed).
    static std::shared_ptr<const Pieces> piecesOf(engine::World& world, const engine::GameObject& holder,
                                                  glm::vec3 centre, float force, float radius, float upward);
    /// The bare shatter: every piece's shape and body made and added, the explosion's impulse
    /// given to each (what the game's shatter call does, in plain Bullet).
    void shatter(const Pieces& pieces);
    /// The number of pieces `pieces` holds.
    static std::size_t count(const Pieces& pieces);
    /// Number of contact points at distance ≤ 0 in the last step (kept so the scan is not optimised away).
    int touches() const { return touches_; }

private:
    struct Bullet;
    std::unique_ptr<Bullet> bullet_;
    int touches_ = 0;
};

}  // namespace bench
