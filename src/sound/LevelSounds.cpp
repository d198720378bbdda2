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
    return s <= 1.0f ? slowPitch + (topPitch - slowPitch) * s : topPitch * std::pow(s, 0.4f);
}

float LevelSounds::volumeAt(float speed) { return runVolume * std::clamp(speed / 6.0f, 0.0f, 1.0f); }

void LevelSounds::lateUpdate() {
    const Heard heard = source_ ? source_() : Heard{};
    followRun(heard);
    followMeter(heard);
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
    meterStep_ = step;
}

void LevelSounds::stopRun() {
    if (runVoice_ == 0) return;
    if (engine::Audio* audio = engine::Audio::of(world())) audio->stop(runVoice_);
    runVoice_ = 0;
}

void LevelSounds::onDisable() { stopRun(); }

}  // namespace quorbel
