#pragma once
// The moment a skin is bought: over the shop, the new skin large and turning in the middle of
// the screen as it pops in, a ring bursting out behind it and confetti in the theme's colours
// thrown up from it and fluttering down, "NEW SKIN!" above, a fanfare a moment after the
// purchase chime. A button (or a tap anywhere) closes it. With reduced motion the skin stands
// still at its full size and nothing flies: the title, the model and the fanfare stay.

#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/Behaviour.hpp"
#include "platform/core/Color.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/Ref.hpp"

namespace engine {
class UIImage;
}

namespace quorbel {

class SkinUnlockCelebration : public engine::Behaviour {
public:
    /// Shown while celebrating; hidden otherwise.
    engine::Ref<engine::GameObject> overlay;
    /// The model stands at its centre (canvas units).
    engine::Ref<engine::GameObject> stage;
    /// The ring bursting out behind the model.
    engine::Ref<engine::UIImage> burst;
    /// The confetti pieces, children of the overlay.
    std::vector<engine::Ref<engine::UIImage>> confetti;
    /// Hidden while celebrating: what the overlay covers whole (the shop's grid of turning
    /// models), which would cost drawing for nothing.
    std::vector<engine::Ref<engine::GameObject>> covered;

    /// Scale of the model on the stage (a skin is one unit across).
    static constexpr float modelScale = 300.0f;
    /// Seconds the model takes to pop in, the ring to burst, the confetti to fall.
    static constexpr float popSeconds = 0.35f;
    static constexpr float burstSeconds = 0.6f;
    static constexpr float confettiSeconds = 2.6f;
    /// Seconds after the purchase chime that the fanfare comes.
    static constexpr float fanfareDelay = 0.3f;

    /// Celebrates a copy of `skin` (a skin template), the confetti in `colours` (at least one).
    void celebrate(const engine::GameObject& skin, const std::vector<engine::Color>& colours);
    /// Ends the celebration: the overlay hidden, the model gone.
    void close();
    bool showing() const;
    /// The model on the stage while celebrating, else nullptr.
    engine::GameObject* model() const { return model_.get(); }

    void update() override;

private:
    struct Flake {
        glm::vec2 at{0.0f};
        glm::vec2 velocity{0.0f};
        float width = 0.0f;
        float flip = 0.0f;
        float flipRate = 0.0f;
    };
    void throwConfetti(const std::vector<engine::Color>& colours);
    void moveConfetti(float dt);

    engine::Ref<engine::GameObject> model_;
    std::vector<Flake> flakes_;
    float since_ = 0.0f;
    bool still_ = false;
    bool fanfarePlayed_ = false;
    /// Draws of its own, so a purchase takes nothing from the game's random sequence.
    engine::Random draws_{0xC0FFEE11u};
};

}  // namespace quorbel
