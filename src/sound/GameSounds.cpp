#include "sound/GameSounds.hpp"

#include <cstdint>

#include "platform/audio/Audio.hpp"
#include "platform/audio/SynthBuffer.hpp"
#include "sound/SoundName.hpp"

namespace quorbel {

namespace {

using engine::NoiseSettings;
using engine::SoundClip;
using engine::SynthBuffer;
using engine::ToneSettings;
using engine::Wave;

constexpr int rate = GameSounds::sampleRate;

/// A small deterministic generator for the scattered parts of a sound (glass grains).
class Scatter {
public:
    explicit Scatter(std::uint32_t seed) : state_(seed) {}
    float next() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<float>(state_ >> 8) / 16777216.0f;
    }
    float between(float low, float high) { return low + (high - low) * next(); }

private:
    std::uint32_t state_;
};

SoundClip tap() {
    SynthBuffer b(0.05f, rate);
    b.addTone({.duration = 0.045f, .frequency = 1500.0f, .endFrequency = 900.0f, .volume = 0.6f, .attack = 0.001f});
    b.addNoise({.duration = 0.012f, .volume = 0.25f, .cutoff = 6000.0f});
    b.normalise(0.45f);
    return b.toClip();
}

SoundClip run() {
    // Half a second of whole cycles, so it loops without a seam: a low hum and four soft
    // rolls, which speed up with the pitch.
    const float length = 0.5f;
    SynthBuffer b(length, rate, true);
    b.addTone({.duration = length, .frequency = 110.0f, .volume = 0.35f, .attack = 0.0f, .hold = length});
    b.addTone({.duration = length, .frequency = 220.0f, .wave = Wave::Triangle, .volume = 0.08f, .attack = 0.0f,
               .hold = length});
    for (int i = 0; i < 4; ++i) {
        const float at = static_cast<float>(i) * length / 4.0f;
        b.addTone({.start = at, .duration = 0.09f, .frequency = 95.0f, .endFrequency = 60.0f, .volume = 0.4f,
                   .attack = 0.004f, .fallCurve = 4.0f});
        b.addNoise({.start = at, .duration = 0.06f, .volume = 0.12f, .cutoff = 1800.0f, .endCutoff = 400.0f,
                    .seed = 11u + static_cast<std::uint32_t>(i)});
    }
    b.normalise(0.5f);
    return b.toClip();
}

SoundClip meter() {
    SynthBuffer b(0.09f, rate);
    b.addTone({.duration = 0.08f, .frequency = 660.0f, .endFrequency = 740.0f, .volume = 0.5f, .attack = 0.003f});
    b.addTone({.duration = 0.06f, .frequency = 1320.0f, .wave = Wave::Triangle, .volume = 0.15f, .attack = 0.003f});
    b.normalise(0.35f);
    return b.toClip();
}

SoundClip flash() {
    SynthBuffer b(0.6f, rate);
    b.addTone({.duration = 0.55f, .frequency = 220.0f, .endFrequency = 880.0f, .wave = Wave::Saw, .volume = 0.18f,
               .attack = 0.02f, .hold = 0.3f, .fallCurve = 3.0f});
    b.addTone({.duration = 0.55f, .frequency = 440.0f, .endFrequency = 1760.0f, .wave = Wave::Triangle, .volume = 0.3f,
               .attack = 0.02f, .hold = 0.3f, .fallCurve = 3.0f, .vibratoDepth = 0.3f, .vibratoRate = 14.0f});
    b.addNoise({.duration = 0.5f, .volume = 0.25f, .attack = 0.05f, .hold = 0.2f, .fallCurve = 3.0f, .cutoff = 500.0f,
                .endCutoff = 7000.0f, .seed = 5u});
    b.normalise(0.7f);
    return b.toClip();
}

SoundClip nearMiss() {
    // Air torn past the ear: a fast rising noise sweep and a bright ping on top.
    SynthBuffer b(0.24f, rate);
    b.addNoise({.duration = 0.2f, .volume = 0.5f, .attack = 0.05f, .fallCurve = 5.0f, .cutoff = 1200.0f,
                .endCutoff = 8000.0f, .seed = 23u});
    b.addTone({.start = 0.04f, .duration = 0.16f, .frequency = 1760.0f, .endFrequency = 2350.0f, .wave = Wave::Triangle,
               .volume = 0.25f, .attack = 0.004f, .fallCurve = 5.0f});
    b.normalise(0.4f);
    return b.toClip();
}

SoundClip charge() {
    // The layer that rises over the music while the meter fills: a second of sixteen quick
    // notes climbing the pentatonic scale, whole cycles so it loops without a seam; its pitch
    // and volume follow the meter.
    const float length = 1.0f;
    SynthBuffer b(length, rate, true);
    const float scale[] = {440.0f, 523.25f, 587.33f, 659.25f, 783.99f, 880.0f, 1046.5f, 1174.66f};
    for (int i = 0; i < 16; ++i) {
        const float at = static_cast<float>(i) * length / 16.0f;
        const float f = scale[static_cast<std::size_t>(i % 8)] * (i < 8 ? 1.0f : 2.0f);
        b.addTone({.start = at, .duration = 0.12f, .frequency = f, .volume = 0.3f, .attack = 0.003f, .fallCurve = 5.0f});
        b.addTone({.start = at, .duration = 0.08f, .frequency = f * 2.0f, .wave = Wave::Triangle, .volume = 0.06f,
                   .attack = 0.003f, .fallCurve = 6.0f});
    }
    b.normalise(0.4f);
    return b.toClip();
}

SoundClip hit() {
    SynthBuffer b(0.35f, rate);
    b.addTone({.duration = 0.3f, .frequency = 150.0f, .endFrequency = 45.0f, .volume = 0.9f, .attack = 0.002f,
               .fallCurve = 5.0f});
    b.addNoise({.duration = 0.14f, .volume = 0.6f, .attack = 0.001f, .cutoff = 3000.0f, .endCutoff = 300.0f, .seed = 7u});
    // Under where it was, so with the shatter after it and the music under it the crash stays
    // clear of the limiter (peaks under -3 dBFS).
    b.normalise(0.45f);
    return b.toClip();
}

/// Glass: many tiny high pings, thick at first and thinning out.
void addGrains(SynthBuffer& b, std::uint32_t seed, int count, float spread, float volume, float from = 0.0f) {
    Scatter s(seed);
    for (int i = 0; i < count; ++i) {
        const float u = s.next();
        b.addTone({.start = from + spread * u * u, .duration = s.between(0.012f, 0.035f), .frequency = s.between(2200.0f, 5200.0f),
                   .volume = volume * s.between(0.3f, 1.0f) * (1.0f - 0.6f * u), .attack = 0.0005f});
    }
}

SoundClip shatter() {
    // It starts with the hit: the glass comes a moment after the thud, so their peaks don't
    // add up.
    constexpr float after = 0.03f;
    SynthBuffer b(0.75f + after, rate);
    addGrains(b, 21u, 48, 0.6f, 0.35f, after);
    b.addNoise({.start = after, .duration = 0.45f, .volume = 0.3f, .attack = 0.001f, .fallCurve = 5.0f,
                .cutoff = 7000.0f, .endCutoff = 1500.0f, .seed = 9u});
    b.normalise(0.5f);
    return b.toClip();
}

SoundClip smash() {
    SynthBuffer b(0.6f, rate);
    b.addNoise({.duration = 0.35f, .volume = 0.6f, .attack = 0.001f, .fallCurve = 5.0f, .cutoff = 9000.0f,
                .endCutoff = 2000.0f, .seed = 13u});
    b.addTone({.duration = 0.25f, .frequency = 320.0f, .endFrequency = 90.0f, .volume = 0.6f, .attack = 0.001f});
    b.addTone({.start = 0.01f, .duration = 0.5f, .frequency = 1318.5f, .wave = Wave::Triangle, .volume = 0.25f,
               .attack = 0.002f, .fallCurve = 5.0f});
    addGrains(b, 33u, 24, 0.3f, 0.3f);
    b.normalise(0.6f);
    return b.toClip();
}

SoundClip tick() {
    SynthBuffer b(0.06f, rate);
    b.addTone({.duration = 0.05f, .frequency = 1050.0f, .volume = 0.6f, .attack = 0.001f, .fallCurve = 8.0f});
    b.addTone({.duration = 0.015f, .frequency = 2600.0f, .wave = Wave::Triangle, .volume = 0.25f, .attack = 0.0005f});
    b.normalise(0.5f);
    return b.toClip();
}

SoundClip finish() {
    // C5 E5 G5 C6, the last one held, with a short echo.
    SynthBuffer b(1.3f, rate);
    const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
    for (int i = 0; i < 4; ++i) {
        const float at = 0.09f * static_cast<float>(i);
        const float length = i == 3 ? 0.7f : 0.25f;
        b.addTone({.start = at, .duration = length, .frequency = notes[i], .wave = Wave::Triangle, .volume = 0.4f,
                   .attack = 0.005f, .fallCurve = 4.0f});
        b.addTone({.start = at, .duration = length, .frequency = notes[i] * 2.0f, .volume = 0.12f, .attack = 0.005f,
                   .fallCurve = 5.0f});
    }
    b.echo(0.16f, 0.3f, 2);
    b.normalise(0.7f);
    return b.toClip();
}

SoundClip diamond() {
    SynthBuffer b(0.2f, rate);
    b.addTone({.duration = 0.18f, .frequency = 1568.0f, .volume = 0.5f, .attack = 0.001f, .fallCurve = 6.0f});
    b.addTone({.duration = 0.12f, .frequency = 2349.3f, .volume = 0.2f, .attack = 0.001f, .fallCurve = 6.0f});
    b.normalise(0.4f);
    return b.toClip();
}

SoundClip buy() {
    SynthBuffer b(0.7f, rate);
    b.addTone({.duration = 0.2f, .frequency = 987.77f, .wave = Wave::Triangle, .volume = 0.45f, .attack = 0.002f});
    b.addTone({.start = 0.1f, .duration = 0.55f, .frequency = 1318.5f, .wave = Wave::Triangle, .volume = 0.45f,
               .attack = 0.002f, .fallCurve = 5.0f});
    b.addTone({.start = 0.1f, .duration = 0.4f, .frequency = 2637.0f, .volume = 0.1f, .attack = 0.002f});
    addGrains(b, 41u, 10, 0.35f, 0.12f);
    b.normalise(0.65f);
    return b.toClip();
}

SoundClip select() {
    SynthBuffer b(0.1f, rate);
    b.addTone({.duration = 0.09f, .frequency = 520.0f, .endFrequency = 820.0f, .volume = 0.5f, .attack = 0.002f});
    b.addTone({.duration = 0.06f, .frequency = 1040.0f, .volume = 0.15f, .attack = 0.002f});
    b.normalise(0.45f);
    return b.toClip();
}

SoundClip denied() {
    // "Not yet", not an alarm: two soft round notes a fourth apart, falling, over in a fifth
    // of a second and well under the buttons' tap.
    SynthBuffer b(0.2f, rate);
    b.addTone({.duration = 0.09f, .frequency = 440.0f, .volume = 0.4f, .attack = 0.004f, .fallCurve = 5.0f});
    b.addTone({.start = 0.07f, .duration = 0.12f, .frequency = 330.0f, .volume = 0.4f, .attack = 0.004f,
               .fallCurve = 5.0f});
    b.addTone({.start = 0.07f, .duration = 0.08f, .frequency = 660.0f, .wave = Wave::Triangle, .volume = 0.06f,
               .attack = 0.004f, .fallCurve = 6.0f});
    b.normalise(0.25f);
    return b.toClip();
}

SoundClip prompt() {
    SynthBuffer b(0.25f, rate);
    b.addNoise({.duration = 0.2f, .volume = 0.3f, .attack = 0.04f, .fallCurve = 4.0f, .cutoff = 700.0f,
                .endCutoff = 4500.0f, .seed = 17u});
    b.addTone({.duration = 0.18f, .frequency = 440.0f, .endFrequency = 660.0f, .volume = 0.3f, .attack = 0.01f});
    b.normalise(0.4f);
    return b.toClip();
}

SoundClip unlock() {
    // A new skin: a bright fanfare up the major chord (G5 C6 E6, then G6 held with a shimmer),
    // a sparkle of grains over it and a soft low C under the last note; the buy's chime has
    // faded by the time it comes.
    SynthBuffer b(1.4f, rate);
    const float notes[] = {783.99f, 1046.5f, 1318.5f, 1568.0f};
    for (int i = 0; i < 4; ++i) {
        const float at = 0.08f * static_cast<float>(i);
        const float length = i == 3 ? 0.9f : 0.2f;
        b.addTone({.start = at, .duration = length, .frequency = notes[i], .wave = Wave::Triangle, .volume = 0.4f,
                   .attack = 0.004f, .fallCurve = 3.5f, .vibratoDepth = i == 3 ? 0.15f : 0.0f, .vibratoRate = 6.0f});
        b.addTone({.start = at, .duration = length * 0.8f, .frequency = notes[i] * 2.0f, .volume = 0.08f,
                   .attack = 0.004f, .fallCurve = 5.0f});
    }
    b.addTone({.start = 0.24f, .duration = 0.9f, .frequency = 261.63f, .volume = 0.22f, .attack = 0.02f,
               .fallCurve = 3.0f});
    addGrains(b, 57u, 28, 0.9f, 0.14f, 0.24f);
    b.echo(0.14f, 0.25f, 2);
    b.normalise(0.55f);
    return b.toClip();
}

}  // namespace

void GameSounds::registerAll(engine::Audio& audio) {
    audio.addSound(sounds::tap, tap);
    audio.addSound(sounds::run, run);
    audio.addSound(sounds::meter, meter);
    audio.addSound(sounds::flash, flash);
    audio.addSound(sounds::charge, charge);
    audio.addSound(sounds::nearMiss, nearMiss);
    audio.addSound(sounds::hit, hit);
    audio.addSound(sounds::shatter, shatter);
    audio.addSound(sounds::smash, smash);
    audio.addSound(sounds::tick, tick);
    audio.addSound(sounds::finish, finish);
    audio.addSound(sounds::diamond, diamond);
    audio.addSound(sounds::buy, buy);
    audio.addSound(sounds::select, select);
    audio.addSound(sounds::denied, denied);
    audio.addSound(sounds::prompt, prompt);
    audio.addSound(sounds::unlock, unlock);
}

}  // namespace quorbel
