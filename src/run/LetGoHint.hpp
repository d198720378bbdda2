#pragma once
// The lesson of the first levels that letting go is how to get past: a stripe across the road
// a little before the first obstacle shown, and a line on the screen as the runner comes up to
// it. Both go away once the player has let go in this level; from the fourth level on neither
// shows.

#include "platform/core/Behaviour.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Ref.hpp"

namespace engine {
class BezierPathComponent;
}  // namespace engine

namespace quorbel {

class LetGoHint : public engine::Cloneable<LetGoHint, engine::Behaviour> {
public:
    /// The levels (as the player counts them, from 1) that teach letting go.
    static constexpr int teachingLevels = 3;
    /// Road units between the stripe and the first obstacle shown.
    float lead = 7.0f;
    /// Road units before the stripe at which the line on the screen comes up.
    float announce = 28.0f;
    /// The level's road; set by the scene.
    engine::Ref<engine::BezierPathComponent> pathCreator;
    /// The line on the screen ("LET GO"); set by the level's HUD.
    engine::Ref<engine::GameObject> label;

    void start() override;
    void update() override;

private:
    /// Lays the stripe before the first obstacle shown; false when the level shows none.
    bool place();
    /// Takes the stripe and the line away for the rest of the level.
    void dismiss();

    bool placed_ = false;
    float at_ = 0.0f;
};

}  // namespace quorbel
