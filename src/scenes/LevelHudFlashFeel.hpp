#pragma once
// What the flashed state feels like, beyond the meter: the body glows (a soft additive halo in
// its own colour around it), a burst of sparks flies off it the moment the meter fills, and the
// device gives a short buzz, the camera's view widens while it runs flashed, narrowing again as the meter drains, so the
// speed is felt. Cosmetic: it reads the run and changes only the camera's field of view and
// its own effects, which draw from random sources of their own. With reduced motion asked for
// the body still glows, but the view keeps still and no sparks fly.

#include "platform/core/Behaviour.hpp"
#include "platform/core/Ref.hpp"

namespace engine {
class Camera;
class Material;
class ParticleEffect;
}  // namespace engine

namespace quorbel {

class LevelHudFlashFeel : public engine::Behaviour {
public:
    /// The camera whose view widens.
    engine::Ref<engine::Camera> camera;
    /// The halo that follows the body, and the sparks of the burst.
    engine::Ref<engine::ParticleEffect> halo;
    engine::Ref<engine::ParticleEffect> burst;

    /// Degrees the view widens by at the flash.
    static constexpr float widening = 9.0f;
    /// Seconds the widening takes to come in at the flash's start.
    static constexpr float riseSeconds = 0.18f;
    static constexpr float haloRate = 70.0f;
    static constexpr int burstSparks = 28;
    /// The device's short buzz as the flash begins.
    static constexpr int buzzMilliseconds = 40;

    /// How far into the flashed look the run is now, 0 to 1.
    float amount() const { return amount_; }

    /// Builds the halo and the burst in `world` and the behaviour on `host`.
    static LevelHudFlashFeel& build(engine::GameObject& host, engine::Camera* camera);

protected:
    void start() override;
    void lateUpdate() override;

private:
    float baseFieldOfView_ = 0.0f;
    float amount_ = 0.0f;
    bool flashed_ = false;
};

}  // namespace quorbel
