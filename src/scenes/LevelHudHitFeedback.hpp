#pragma once
// What a hit feels like: the moment the body shatters, the screen flashes white and fades in a
// quarter of a second, the camera shakes for a little longer, less and less, and the device
// buzzes where it can. Cosmetic: it
// draws from a random source of its own, so the game's own draws stay the same. With reduced
// motion asked for, neither happens.

#include <glm/vec3.hpp>

#include "platform/core/Behaviour.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/Ref.hpp"

namespace engine {
class UIImage;
class World;
}  // namespace engine

namespace quorbel {

/// Whether the player asked to be spared motion and flashes (GameSettings::reducedMotion).
bool reducedMotion(const engine::World& world);

class LevelHudHitFeedback : public engine::Behaviour {
public:
    /// The full-screen image that flashes (transparent until a hit).
    engine::Ref<engine::UIImage> flash;
    /// The camera that shakes.
    engine::Ref<engine::GameObject> camera;

    static constexpr float flashSeconds = 0.25f;
    static constexpr float flashAlpha = 0.55f;
    static constexpr float shakeSeconds = 0.35f;
    /// Largest shake, in world units.
    static constexpr float shakeAmplitude = 0.3f;
    /// The device's buzz at a hit (a phone's motor, a controller's rumble).
    static constexpr int hitBuzzMilliseconds = 120;

    /// Seconds since the last hit; negative before any.
    float sinceHit() const { return sinceHit_; }

    void update() override;
    void lateUpdate() override;

private:
    bool bodyWasWhole_ = false;
    float sinceHit_ = -1.0f;
    glm::vec3 shaken_{0.0f};
    engine::Random random_{0x51ed2701u};
};

}  // namespace quorbel
