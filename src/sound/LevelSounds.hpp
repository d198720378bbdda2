#pragma once
// The sounds of a run that follow its state rather than one moment: the rolling loop while
// the body runs (its pitch follows the speed, its volume fades in from a stop), a blip for
// each tenth of the flash meter filled, the power-up when the flashed state begins, and a
// climbing layer over the music that swells as the meter fills, jumps up a fifth at the flash
// and fades with the meter as it drains. Sits on the level controller's object and only
// reads the run, through what the level's builder hands it (listenTo): the sounds know
// nothing of the run's classes.

#include <functional>

#include "platform/audio/Mixer.hpp"
#include "platform/core/Behaviour.hpp"

namespace quorbel {

class LevelSounds : public engine::Behaviour {
public:
    /// What the run's sounds follow, as the run is this frame.
    struct Heard {
        /// A level is there (its meter is heard).
        bool level = false;
        /// The level has started and is not paused, and the body is whole and shown.
        bool live = false;
        /// Live and moving.
        bool running = false;
        float speed = 0.0f;
        bool flashed = false;
        /// The flash meter, 0 to 100.
        float meter = 0.0f;
    };
    using Source = std::function<Heard()>;

    /// Follows `source` from the next frame; without one nothing is heard.
    void listenTo(Source source) { source_ = std::move(source); }

    /// Playback rate of the run loop at a stop and at the top speed of 17.
    static constexpr float slowPitch = 0.7f;
    static constexpr float topPitch = 1.3f;
    /// Volume of the run loop once at speed.
    static constexpr float runVolume = 0.3f;
    /// Volume of the charge layer at the flash.
    static constexpr float chargeVolume = 0.35f;

    /// The run loop's pitch and volume at `speed`.
    static float pitchAt(float speed);
    static float volumeAt(float speed);

    /// Volume and pitch of the charge layer at meter level `value` (0 to 100).
    static float chargeVolumeAt(float value, bool flashed);
    static float chargePitchAt(float value, bool flashed);

    engine::VoiceId runVoice() const { return runVoice_; }
    engine::VoiceId chargeVoice() const { return chargeVoice_; }

protected:
    /// After every update, so the loop follows the speed the body has this frame.
    void lateUpdate() override;
    void onDisable() override;

private:
    void followRun(const Heard& heard);
    void followMeter(const Heard& heard);
    void followCharge(const Heard& heard);
    void stopRun();
    void stopCharge();

    Source source_;
    engine::VoiceId runVoice_ = 0;
    engine::VoiceId chargeVoice_ = 0;
    float chargeVolume_ = 0.0f;
    float chargePitch_ = 0.0f;
    float pitch_ = 0.0f;
    float volume_ = 0.0f;
    int meterStep_ = 0;
    bool flashed_ = false;
};

}  // namespace quorbel
