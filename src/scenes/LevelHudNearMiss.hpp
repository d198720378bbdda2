#pragma once
// A near miss, shown and heard: when the body passes an obstacle within a hair of it (its
// closest gap under `hair`) and runs on whole, a "CLOSE!" pops up over the road and fades, with
// a quick whoosh. Cosmetic: it only measures where the body and the obstacles are.

#include <vector>

#include "platform/core/Behaviour.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Ref.hpp"

namespace engine {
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
    /// The gap between a sphere at `centre` of `radius` and the box of `obstacle`'s mesh, in
    /// metres (negative inside it).
    static float gapTo(const engine::GameObject& obstacle, glm::vec3 centre, float radius);

protected:
    void lateUpdate() override;

private:
    struct Watched {
        engine::Ref<engine::GameObject> obstacle;
        float closest = 1e9f;
    };
    void watchObstacles(glm::vec3 centre, float radius);
    void showPopup(float dt);

    std::vector<Watched> watched_;
    int count_ = 0;
    float sincePopup_ = -1.0f;
};

}  // namespace quorbel
