#pragma once
// A small synthesiser for sounds made by code: a float buffer that tones, noise bursts and
// simple filters are added into, then turned into a SoundClip. A looping buffer wraps what
// runs past its end back to its start, so the tails of the last notes of a music loop sound
// under its first ones and the loop joins without a click.

#include <cstdint>
#include <vector>

#include "platform/audio/SoundClip.hpp"

namespace engine {

enum class Wave { Sine, Triangle, Square, Saw };

/// One tone: a waveform whose frequency glides from `frequency` to `endFrequency` (0 keeps
/// it), shaped by an attack / decay envelope. Times are seconds from the buffer's start.
struct ToneSettings {
    float start = 0.0f;
    float duration = 0.1f;
    float frequency = 440.0f;
    float endFrequency = 0.0f;
    Wave wave = Wave::Sine;
    float volume = 0.5f;
    /// Seconds of rise to full volume, then seconds held there; the rest is the fall.
    float attack = 0.005f;
    float hold = 0.0f;
    /// How fast the fall drops: 0 is a straight line to silence, 7 a plucked or struck
    /// decay (about -60 dB by the end); the tone always ends silent at `duration`.
    float fallCurve = 7.0f;
    /// Vibrato depth in semitones and rate in Hz (0 for none).
    float vibratoDepth = 0.0f;
    float vibratoRate = 5.0f;
};

/// A burst of noise, low-passed with a cutoff that glides from `cutoff` to `endCutoff`.
struct NoiseSettings {
    float start = 0.0f;
    float duration = 0.1f;
    float volume = 0.5f;
    /// The same envelope as a tone's.
    float attack = 0.002f;
    float hold = 0.0f;
    float fallCurve = 7.0f;
    float cutoff = 4000.0f;
    float endCutoff = 0.0f;
    std::uint32_t seed = 1;
};

class SynthBuffer {
public:
    /// A silent buffer of `seconds`; `looping` wraps sound past the end to the start.
    SynthBuffer(float seconds, int sampleRate = 48000, bool looping = false);

    void addTone(const ToneSettings& tone);
    void addNoise(const NoiseSettings& noise);
    /// Adds a copy delayed by `seconds` at `gain`, fed back `repeats` times (a simple echo).
    void echo(float seconds, float gain, int repeats);
    /// Scales the buffer so its loudest sample is `peak` (of full scale); silence stays silent.
    void normalise(float peak);

    int sampleRate() const { return rate_; }
    const std::vector<float>& samples() const { return data_; }
    /// The buffer as 16-bit samples, clipped to full scale.
    SoundClip toClip() const;

private:
    void add(long index, float value);

    int rate_;
    bool looping_;
    std::vector<float> data_;
};

}  // namespace engine
