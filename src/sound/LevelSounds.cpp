/*
 * Turns one reading of the run per frame into two looping voices and a few one-shot effects.
 * lateUpdate takes the reading once and passes the same copy to the three followers, which get
 * volume and pitch from the static curves. A voice id of 0 means no loop is held: a follower then
 * starts one, and the stop functions return at once, so stopping twice is harmless.
 */
#include "sound/LevelSounds.hpp"

#include <algorithm>
#include <cmath>

#include "platform/audio/Audio.hpp"
#include "platform/core/World.hpp"
#include "services/RunnerRule.hpp"
#include "sound/GameAudio.hpp"

namespace quorbel {

float LevelSounds::pitchAt(float speed) {
    // Past the top speed (the flashed state runs to 30) it keeps rising, a little slower.
    const float s = std::max(speed, 0.0f) / RunnerRule::topSpeed;
    // Both branches give topPitch at s = 1, so the pitch does not jump there; with a top speed of
    // 17, speed 30 gives about 1.63.
    return s <= 1.0f ? slowPitch + (topPitch - slowPitch) * s : topPitch * std::pow(s, 0.4f);
}

float LevelSounds::volumeAt(float speed) { return runVolume * std::clamp(speed / 6.0f, 0.0f, 1.0f); }

// A full meter gives 0.21 while filling but 0.35 once flashed, so the flash is heard as a step up;
// a flashed, empty meter still gives about 0.12.
float LevelSounds::chargeVolumeAt(float value, bool flashed) {
    const float v = std::clamp(value / 100.0f, 0.0f, 1.0f);
    // Filling it swells from nothing; flashed it starts loud and fades as the meter drains.
    return flashed ? chargeVolume * (0.35f + 0.65f * v) : chargeVolume * 0.6f * v * v;
}

float LevelSounds::chargePitchAt(float value, bool flashed) {
    const float v = std::clamp(value / 100.0f, 0.0f, 1.0f);
    // exp2(n / 12) raises the pitch by n semitones: filling climbs to 5 (about 1.33), flashed
    // holds 7 (about 1.5).
    return flashed ? std::exp2(7.0f / 12.0f) : std::exp2(5.0f * v / 12.0f);
}

void LevelSounds::lateUpdate() {
    const Heard heard = source_ ? source_() : Heard{};
    followRun(heard);
    followMeter(heard);
    followCharge(heard);
}

void LevelSounds::followCharge(const Heard& heard) {
    // An empty meter ends the layer only when not flashed.
    if (!heard.live || !heard.level || (heard.meter <= 0.0f && !heard.flashed)) {
        stopCharge();
        return;
    }
    engine::Audio* audio = engine::Audio::of(world());
    if (audio == nullptr) return;
    const float volume = chargeVolumeAt(heard.meter, heard.flashed);
    const float pitch = chargePitchAt(heard.meter, heard.flashed);
    if (chargeVoice_ == 0) {
        chargeVoice_ = audio->play(sounds::charge, {.volume = volume, .pitch = pitch, .loop = true});
    } else if (std::abs(pitch - chargePitch_) > 0.005f || std::abs(volume - chargeVolume_) > 0.005f) {
        audio->change(chargeVoice_, volume, pitch);
    }
    chargeVolume_ = volume;
    chargePitch_ = pitch;
}

void LevelSounds::stopCharge() {
    if (chargeVoice_ == 0) return;
    if (engine::Audio* audio = engine::Audio::of(world())) audio->stop(chargeVoice_);
    // Cleared even without an audio service, so the next follow starts a new voice.
    chargeVoice_ = 0;
}

void LevelSounds::followRun(const Heard& heard) {
    if (!heard.running) {
        stopRun();
        return;
    }
    engine::Audio* audio = engine::Audio::of(world());
    if (audio == nullptr) return;
    const float pitch = pitchAt(heard.speed);
    const float volume = volumeAt(heard.speed);
    if (runVoice_ == 0) {
        runVoice_ = audio->play(sounds::run, {.volume = volume, .pitch = pitch, .loop = true});
    } else if (std::abs(pitch - pitch_) > 0.005f || std::abs(volume - volume_) > 0.005f) {
        audio->change(runVoice_, volume, pitch);
    }
    pitch_ = pitch;
    volume_ = volume;
}

void LevelSounds::followMeter(const Heard& heard) {
    if (!heard.level) return;
    if (heard.flashed && !flashed_) GameAudio::play(sounds::flash);
    flashed_ = heard.flashed;
    const int step = std::clamp(static_cast<int>(heard.meter / 10.0f), 0, 10);
    // Only filling is heard, a semitone higher each tenth; draining is silent.
    if (!heard.flashed && step > meterStep_ && step < 10) GameAudio::play(sounds::meter, std::exp2(static_cast<float>(step) / 12.0f));
    // Stored while draining too, so a tenth lost and filled again blips again.
    meterStep_ = step;
}

void LevelSounds::stopRun() {
    if (runVoice_ == 0) return;
    if (engine::Audio* audio = engine::Audio::of(world())) audio->stop(runVoice_);
    runVoice_ = 0;
}

void LevelSounds::onDisable() {
    stopRun();
    stopCharge();
}

}  // namespace quorbel
