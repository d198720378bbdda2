#include "sound/GameMusic.hpp"

#include <cmath>
#include <cstdint>
#include <array>

#include "platform/audio/Audio.hpp"
#include "platform/audio/SynthBuffer.hpp"
#include "sound/SoundName.hpp"

namespace quorbel {

namespace {

using engine::SynthBuffer;
using engine::Wave;

float hz(int midi) { return 440.0f * std::exp2(static_cast<float>(midi - 69) / 12.0f); }

/// A note of a part: when (in beats), which (MIDI number) and how long (in beats).
struct Note {
    float beat;
    int midi;
    float beats;
};

/// Writes a loop of `bars` bars of four beats at `bpm`.
class Score {
public:
    Score(float bpm, int bars) : beat_(60.0f / bpm), buffer_(beat_ * 4.0f * static_cast<float>(bars), GameMusic::sampleRate, true) {}

    float beat() const { return beat_; }
    SynthBuffer& buffer() { return buffer_; }

    void pluck(const Note& n, float volume) {
        buffer_.addTone({.start = n.beat * beat_, .duration = n.beats * beat_ + 0.25f, .frequency = hz(n.midi),
                         .volume = volume, .attack = 0.004f, .fallCurve = 4.5f});
        buffer_.addTone({.start = n.beat * beat_, .duration = n.beats * beat_, .frequency = hz(n.midi + 12),
                         .wave = Wave::Triangle, .volume = volume * 0.2f, .attack = 0.004f, .fallCurve = 6.0f});
    }
    void pad(float beat, const std::array<int, 3>& chord, float beats, float volume) {
        for (int midi : chord) {
            buffer_.addTone({.start = beat * beat_, .duration = beats * beat_ + 0.3f, .frequency = hz(midi),
                             .wave = Wave::Triangle, .volume = volume, .attack = 0.25f, .hold = beats * beat_ - 0.4f,
                             .fallCurve = 2.0f, .vibratoDepth = 0.06f, .vibratoRate = 4.0f});
        }
    }
    void bass(const Note& n, float volume, Wave wave = Wave::Sine) {
        buffer_.addTone({.start = n.beat * beat_, .duration = n.beats * beat_, .frequency = hz(n.midi), .wave = wave,
                         .volume = volume, .attack = 0.006f, .hold = n.beats * beat_ * 0.5f, .fallCurve = 3.0f});
    }
    void kick(float beat, float volume) {
        buffer_.addTone({.start = beat * beat_, .duration = 0.2f, .frequency = 130.0f, .endFrequency = 42.0f,
                         .volume = volume, .attack = 0.001f, .fallCurve = 4.0f});
    }
    void noise(float beat, float seconds, float volume, float cutoff, float endCutoff, std::uint32_t seed) {
        buffer_.addNoise({.start = beat * beat_, .duration = seconds, .volume = volume, .attack = 0.001f,
                          .cutoff = cutoff, .endCutoff = endCutoff, .seed = seed});
    }

private:
    float beat_;
    SynthBuffer buffer_;
};

}  // namespace

engine::SoundClip GameMusic::home() {
    Score s(96.0f, 4);
    // C, Am, F, G: one chord a bar.
    const std::array<int, 3> chords[] = {{{60, 64, 67}}, {{57, 60, 64}}, {{53, 57, 60}}, {{55, 59, 62}}};
    const int roots[] = {48, 45, 41, 43};
    for (int bar = 0; bar < 4; ++bar) {
        const float at = 4.0f * static_cast<float>(bar);
        s.pad(at, chords[bar], 4.0f, 0.055f);
        s.bass({at, roots[bar], 1.5f}, 0.28f);
        s.bass({at + 2.0f, roots[bar] + 7, 1.0f}, 0.2f);
        s.bass({at + 3.0f, roots[bar] + 12, 1.0f}, 0.16f);
        for (int b = 0; b < 4; ++b) s.noise(at + static_cast<float>(b) + 0.5f, 0.04f, 0.035f, 9000.0f, 6000.0f, 100u + static_cast<std::uint32_t>(bar * 4 + b));
    }
    const Note melody[] = {
        {0.0f, 76, 1.0f},  {1.0f, 79, 0.5f},  {1.5f, 81, 0.5f},  {2.0f, 79, 1.0f},  {3.0f, 76, 1.0f},
        {4.0f, 72, 1.0f},  {5.0f, 74, 0.5f},  {5.5f, 76, 0.5f},  {6.0f, 72, 1.5f},  {7.5f, 69, 0.5f},
        {8.0f, 77, 1.0f},  {9.0f, 76, 0.5f},  {9.5f, 72, 0.5f},  {10.0f, 69, 1.0f}, {11.0f, 72, 1.0f},
        {12.0f, 74, 1.0f}, {13.0f, 76, 0.5f}, {13.5f, 79, 0.5f}, {14.0f, 74, 1.0f}, {15.0f, 71, 1.0f},
    };
    for (const Note& n : melody) s.pluck(n, 0.17f);
    s.buffer().echo(s.beat() * 0.75f, 0.22f, 2);
    // Under the effects: the loudest effects peak near full scale, the music well below.
    s.buffer().normalise(0.42f);
    return s.buffer().toClip();
}

engine::SoundClip GameMusic::level() {
    Score s(120.0f, 4);
    // Am, F, C, G.
    const std::array<int, 3> chords[] = {{{69, 72, 76}}, {{65, 69, 72}}, {{60, 64, 67}}, {{67, 71, 74}}};
    const int roots[] = {45, 41, 48, 43};
    for (int bar = 0; bar < 4; ++bar) {
        const float at = 4.0f * static_cast<float>(bar);
        const auto seed = static_cast<std::uint32_t>(200 + bar * 16);
        for (int b = 0; b < 4; ++b) {
            const float beat = at + static_cast<float>(b);
            s.kick(beat, 0.5f);
            if (b % 2 == 1) s.noise(beat, 0.13f, 0.18f, 5000.0f, 1500.0f, seed + static_cast<std::uint32_t>(b));
            s.noise(beat + 0.5f, 0.03f, 0.05f, 10000.0f, 7000.0f, seed + 8u + static_cast<std::uint32_t>(b));
        }
        for (int e = 0; e < 8; ++e) {
            const int midi = roots[bar] + (e % 2 == 1 ? 12 : 0);
            s.bass({at + 0.5f * static_cast<float>(e), midi, 0.45f}, 0.2f, Wave::Triangle);
        }
        // Sixteenth-note arpeggio, up and down the chord, very quiet.
        const std::size_t pattern[] = {0, 1, 2, 1};
        for (int k = 0; k < 16; ++k) {
            s.pluck({at + 0.25f * static_cast<float>(k), chords[bar][pattern[k % 4]] + 12, 0.2f}, 0.035f);
        }
    }
    const Note lead[] = {
        {0.0f, 76, 1.5f},  {1.5f, 77, 0.5f},  {2.0f, 76, 1.0f},  {3.0f, 72, 1.0f},
        {4.0f, 72, 1.5f},  {5.5f, 74, 0.5f},  {6.0f, 72, 1.0f},  {7.0f, 69, 1.0f},
        {8.0f, 67, 1.0f},  {9.0f, 72, 1.0f},  {10.0f, 76, 1.5f}, {11.5f, 74, 0.5f},
        {12.0f, 74, 1.0f}, {13.0f, 71, 1.0f}, {14.0f, 67, 1.0f}, {15.0f, 71, 1.0f},
    };
    for (const Note& n : lead) s.pluck(n, 0.14f);
    s.buffer().normalise(0.45f);
    return s.buffer().toClip();
}

void GameMusic::registerAll(engine::Audio& audio) {
    audio.addMusic(sounds::homeMusic, &GameMusic::home);
    audio.addMusic(sounds::levelMusic, &GameMusic::level);
}

}  // namespace quorbel
