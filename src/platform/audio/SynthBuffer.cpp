/*
 * Builds a sound in a float buffer: tones and filtered noise are summed in, echoes are laid over
 * them, and the result is scaled and turned into 16-bit samples. Tones, noise and echoes all go
 * through add(), which wraps or drops what falls outside the buffer. Order matters, since echo()
 * and normalise() act only on what is already there.
 */
#include "platform/audio/SynthBuffer.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float twoPi = 6.28318531f;

float waveAt(Wave wave, float phase) {
    // phase in [0, 1)
    switch (wave) {
        case Wave::Sine: return std::sin(twoPi * phase);
        // Starts at its peak: phase 0 gives 1, 0.25 gives 0 and 0.5 gives -1.
        case Wave::Triangle: return 4.0f * std::abs(phase - 0.5f) - 1.0f;
        case Wave::Square: return phase < 0.5f ? 1.0f : -1.0f;
        case Wave::Saw: return 2.0f * phase - 1.0f;
    }
    return 0.0f;
}

/// Rise, hold, then a fall that ends silent at the tone's end.
float envelope(const ToneSettings& t, float at) {
    if (at < t.attack) return at / std::max(t.attack, 1e-6f);
    const float afterRise = at - t.attack;
    if (afterRise < t.hold) return 1.0f;
    // The floor avoids dividing by zero when attack and hold fill the whole duration.
    const float fallLength = std::max(t.duration - t.attack - t.hold, 1e-4f);
    const float x = std::min((afterRise - t.hold) / fallLength, 1.0f);
    // The exponential alone never reaches zero; the (1 - x) factor does at x = 1. With a curve of
    // 7, halfway down is about 0.03 * 0.5 = 0.015.
    return std::exp(-t.fallCurve * x) * (1.0f - x);
}

}  // namespace

SynthBuffer::SynthBuffer(float seconds, int sampleRate, bool looping)
    : rate_(sampleRate), looping_(looping),
      data_(static_cast<std::size_t>(std::max(0.0f, seconds) * static_cast<float>(sampleRate) + 0.5f), 0.0f) {}

void SynthBuffer::add(long index, float value) {
    const long size = static_cast<long>(data_.size());
    if (size == 0) return;
    if (looping_) {
        index %= size;
        // The remainder keeps the sign of a negative index: in a buffer of 100, -1 becomes 99,
        // while 250 becomes 50.
        if (index < 0) index += size;
    } else if (index < 0 || index >= size) {
        return;
    }
    data_[static_cast<std::size_t>(index)] += value;
}

void SynthBuffer::addTone(const ToneSettings& t) {
    const long first = std::lround(t.start * static_cast<float>(rate_));
    const long count = std::lround(t.duration * static_cast<float>(rate_));
    const float end = t.endFrequency > 0.0f ? t.endFrequency : t.frequency;
    double phase = 0.0;
    for (long i = 0; i < count; ++i) {
        const float at = static_cast<float>(i) / static_cast<float>(rate_);
        const float progress = static_cast<float>(i) / static_cast<float>(std::max(count, 1L));
        // Glides are exponential: an octave takes the same time wherever it starts.
        float frequency = end == t.frequency ? t.frequency : t.frequency * std::pow(end / t.frequency, progress);
        // Depth is in semitones, so a depth of 12 swings between half and double the frequency.
        if (t.vibratoDepth > 0.0f) frequency *= std::exp2(t.vibratoDepth / 12.0f * std::sin(twoPi * t.vibratoRate * at));
        // Phase is accumulated rather than computed from time, so a changing frequency bends the
        // wave without a jump.
        phase += static_cast<double>(frequency) / rate_;
        phase -= std::floor(phase);
        add(first + i, t.volume * envelope(t, at) * waveAt(t.wave, static_cast<float>(phase)));
    }
}

void SynthBuffer::addNoise(const NoiseSettings& n) {
    const long first = std::lround(n.start * static_cast<float>(rate_));
    const long count = std::lround(n.duration * static_cast<float>(rate_));
    const float endCutoff = n.endCutoff > 0.0f ? n.endCutoff : n.cutoff;
    // Xorshift never leaves a zero state, so seed 0 is replaced by 1.
    std::uint32_t state = n.seed != 0 ? n.seed : 1u;
    float low = 0.0f;
    const ToneSettings shape{.duration = n.duration, .attack = n.attack, .hold = n.hold, .fallCurve = n.fallCurve};
    for (long i = 0; i < count; ++i) {
        // xorshift32: the same burst every time the sound is made.
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const float white = static_cast<float>(state) / 2147483648.0f - 1.0f;
        const float progress = static_cast<float>(i) / static_cast<float>(std::max(count, 1L));
        const float cutoff = endCutoff == n.cutoff ? n.cutoff : n.cutoff * std::pow(endCutoff / n.cutoff, progress);
        // One-pole low-pass weight: a 4000 Hz cutoff at 48000 Hz moves `low` about 0.41 of the way
        // to each new noise value.
        const float k = 1.0f - std::exp(-twoPi * cutoff / static_cast<float>(rate_));
        low += k * (white - low);
        const float at = static_cast<float>(i) / static_cast<float>(rate_);
        add(first + i, n.volume * envelope(shape, at) * low);
    }
}

void SynthBuffer::echo(float seconds, float gain, int repeats) {
    const long delay = std::lround(seconds * static_cast<float>(rate_));
    if (delay <= 0 || data_.empty()) return;
    // Echoes are read from this copy, because add() changes the buffer and later reads would echo
    // the echoes.
    const std::vector<float> dry = data_;
    float g = gain;
    // A gain of 0.5 with three repeats adds copies at 0.5, 0.25 and 0.125, each one delay later.
    for (int r = 1; r <= repeats; ++r, g *= gain) {
        for (std::size_t i = 0; i < dry.size(); ++i) add(static_cast<long>(i) + delay * r, dry[i] * g);
    }
}

void SynthBuffer::normalise(float peak) {
    float loudest = 0.0f;
    for (float s : data_) loudest = std::max(loudest, std::abs(s));
    if (loudest <= 1e-9f) return;
    const float scale = peak / loudest;
    for (float& s : data_) s *= scale;
}

SoundClip SynthBuffer::toClip() const {
    SoundClip clip;
    clip.sampleRate = rate_;
    clip.samples.reserve(data_.size());
    for (float s : data_) {
        // Clamped first, since a value past full scale would not fit 16 bits.
        clip.samples.push_back(static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f)));
    }
    return clip;
}

}  // namespace engine
