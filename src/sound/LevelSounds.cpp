#include "sound/LevelSounds.hpp"

#include <algorithm>
#include <cmath>

#include "level/PlayerMovement.hpp"
#include "level/RunnerRule.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/core/World.hpp"
#include "run/LevelManager.hpp"
#include "sound/GameAudio.hpp"

namespace quorbel {

float LevelSounds::pitchAt(float speed) {
    // Past the top speed (the flashed state runs to 30) it keeps rising, a little slower.
    const float s = std::max(speed, 0.0f) / RunnerRule::topSpeed;
    return s <= 1.0f ? slowPitch + (topPitch - slowPitch) * s : topPitch * std::pow(s, 0.4f);
}

float LevelSounds::volumeAt(float speed) { return runVolume * std::clamp(speed / 6.0f, 0.0f, 1.0f); }

float LevelSounds::chargeVolumeAt(float value, bool flashed) {
    const float v = std::clamp(value / 100.0f, 0.0f, 1.0f);
    // Filling it swells from nothing; flashed it starts loud and fades as the meter drains.
    return flashed ? chargeVolume * (0.35f + 0.65f * v) : chargeVolume * 0.6f * v * v;
}

float LevelSounds::chargePitchAt(float value, bool flashed) {
    const float v = std::clamp(value / 100.0f, 0.0f, 1.0f);
    return flashed ? std::exp2(7.0f / 12.0f) : std::exp2(5.0f * v / 12.0f);
}

void LevelSounds::lateUpdate() {
    const LevelManager* level = LevelManager::manager.get();
    const PlayerMovement* body = PlayerMovement::movement.get();
    const bool live = level != nullptr && body != nullptr && level->isGameStart && !level->isGamePaused &&
                      !body->isGameOver && body->gameObject().activeInHierarchy();
    followRun();
    followMeter();
    followCharge(live);
}

void LevelSounds::followCharge(bool live) {
    const LevelManager* level = LevelManager::manager.get();
    if (!live || level == nullptr || (level->currentValue <= 0.0f && !level->isFlashed)) {
        stopCharge();
        return;
    }
    engine::Audio* audio = engine::Audio::of(world());
    if (audio == nullptr) return;
    const float volume = chargeVolumeAt(level->currentValue, level->isFlashed);
    const float pitch = chargePitchAt(level->currentValue, level->isFlashed);
    if (chargeVoice_ == 0) {
        chargeVoice_ = audio->play("charge", {.volume = volume, .pitch = pitch, .loop = true});
    } else if (std::abs(pitch - chargePitch_) > 0.005f || std::abs(volume - chargeVolume_) > 0.005f) {
        audio->change(chargeVoice_, volume, pitch);
    }
    chargeVolume_ = volume;
    chargePitch_ = pitch;
}

void LevelSounds::stopCharge() {
    if (chargeVoice_ == 0) return;
    if (engine::Audio* audio = engine::Audio::of(world())) audio->stop(chargeVoice_);
    chargeVoice_ = 0;
}

void LevelSounds::followRun() {
    const LevelManager* level = LevelManager::manager.get();
    const PlayerMovement* body = PlayerMovement::movement.get();
    const bool running = level != nullptr && body != nullptr && level->isGameStart && !level->isGamePaused &&
                         !body->isGameOver && body->gameObject().activeInHierarchy() && body->Speed > 0.0f;
    if (!running) {
        stopRun();
        return;
    }
    engine::Audio* audio = engine::Audio::of(world());
    if (audio == nullptr) return;
    const float pitch = pitchAt(body->Speed);
    const float volume = volumeAt(body->Speed);
    if (runVoice_ == 0) {
        runVoice_ = audio->play("run", {.volume = volume, .pitch = pitch, .loop = true});
    } else if (std::abs(pitch - pitch_) > 0.005f || std::abs(volume - volume_) > 0.005f) {
        audio->change(runVoice_, volume, pitch);
    }
    pitch_ = pitch;
    volume_ = volume;
}

void LevelSounds::followMeter() {
    const LevelManager* level = LevelManager::manager.get();
    if (level == nullptr) return;
    if (level->isFlashed && !flashed_) GameAudio::play("flash");
    flashed_ = level->isFlashed;
    const int step = std::clamp(static_cast<int>(level->currentValue / 10.0f), 0, 10);
    // Only filling is heard, a semitone higher each tenth; draining is silent.
    if (!level->isFlashed && step > meterStep_ && step < 10) GameAudio::play("meter", std::exp2(static_cast<float>(step) / 12.0f));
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
