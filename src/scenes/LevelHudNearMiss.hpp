#pragma once
// A near miss, shown and heard: when the body passes an obstacle within a hair of it (its
// closest gap under `hair`) and runs on whole, a "CLOSE!" pops up over the road and fades, with
// a quick whoosh. Cosmetic: it only measures where the body and the obstacles are.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/Behaviour.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Mesh.hpp"
#include "platform/core/Ref.hpp"

namespace engine {
class MeshRenderer;
class UIText;
}  // namespace engine

namespace quorbel {

class LevelHudNearMiss : public engine::Behaviour {
public:
    /// The popup text (hidden until a near miss).
    engine::Ref<engine::UIText> popup;

    /// Metres of clearance under which a pass counts as a near miss.
    static constexpr float hair = 0.3f;
    /// Obstacles nearer than this are watched.
    static constexpr float watch = 2.5f;
    static constexpr float popupSeconds = 0.7f;

    /// Near misses so far in this level.
    int count() const { return count_; }
    /// The gap between a sphere at `centre` of `radius` and `box` in the frame `toWorld`, in
    /// metres (negative inside it).
    static float gapTo(const engine::MeshBounds& box, const glm::mat4& toWorld, glm::vec3 centre, float radius);

protected:
    void lateUpdate() override;

private:
    struct Watched {
        engine::Ref<engine::GameObject> obstacle;
        float closest = 1e9f;
        /// This frame's gap; out of reach until measured (an obstacle hidden or gone).
        float gap = 1e9f;
    };
    /// An obstacle of the run, with its box kept while its mesh stays the same.
    struct Obstacle {
        engine::Ref<engine::GameObject> object;
        engine::Ref<engine::MeshRenderer> renderer;
        const engine::Mesh* mesh = nullptr;
        engine::MeshBounds box;
        /// How far the box reaches from its own origin.
        float reach = 0.0f;
    };
    void collectObstacles();
    /// This frame's gap to `obstacle` (shown, on `object`); 1e9 for no mesh, and anything at or
    /// over `watch` for one plainly out of reach, which is then not measured.
    static float gapWithin(Obstacle& obstacle, const engine::GameObject& object, glm::vec3 centre, float radius);
    void watchObstacles(glm::vec3 centre, float radius);
    void showPopup(float dt);

    std::vector<Obstacle> obstacles_;
    /// The world's objectsVersion() when obstacles_ was collected.
    std::optional<std::uint32_t> collectedAt_;
    std::vector<Watched> watched_;
    int count_ = 0;
    float sincePopup_ = -1.0f;
};

}  // namespace quorbel
