#include "sound/GameMusic.hpp"

#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "platform/audio/Audio.hpp"
#include "platform/audio/MusicSequence.hpp"
#include "platform/audio/SynthBuffer.hpp"
#include "sound/SoundName.hpp"

namespace quorbel {

namespace {

using engine::MusicSequence;
using engine::SynthBuffer;
using engine::Wave;

constexpr int rate = GameMusic::sampleRate;

float hz(int midi) { return 440.0f * std::exp2(static_cast<float>(midi - 69) / 12.0f); }

/// A note of a part: when (in beats), which (MIDI number) and how long (in beats).
struct Note {
    float beat;
    int midi;
    float beats;
};

using Chord = std::array<int, 3>;

/// The instruments every track plays: each is one note, made once and played at any pitch.
enum class Voice { Pluck, Pad, Bass, Kick, Snare, Hat, Shaker };

/// The note each melodic instrument is made at; other notes are played faster or slower.
int baseNote(Voice v) {
    switch (v) {
        case Voice::Pluck: return 72;
        case Voice::Pad: return 64;
        case Voice::Bass: return 43;
        default: return 69;
    }
}

engine::SoundClip make(Voice v) {
    switch (v) {
        case Voice::Pluck: {
            SynthBuffer b(1.4f, rate);
            b.addTone({.duration = 1.4f, .frequency = hz(72), .volume = 0.8f, .attack = 0.004f, .fallCurve = 4.5f});
            b.addTone({.duration = 0.9f, .frequency = hz(84), .wave = Wave::Triangle, .volume = 0.16f, .attack = 0.004f,
                       .fallCurve = 6.0f});
            return b.toClip();
        }
        case Voice::Pad: {
            // Long enough to hold a bar even played an octave up.
            SynthBuffer b(5.0f, rate);
            b.addTone({.duration = 5.0f, .frequency = hz(64), .wave = Wave::Triangle, .volume = 0.8f, .attack = 0.25f,
                       .hold = 4.2f, .fallCurve = 2.0f, .vibratoDepth = 0.06f, .vibratoRate = 4.0f});
            return b.toClip();
        }
        case Voice::Bass: {
            SynthBuffer b(1.2f, rate);
            b.addTone({.duration = 1.2f, .frequency = hz(43), .wave = Wave::Triangle, .volume = 0.8f, .attack = 0.006f,
                       .hold = 0.3f, .fallCurve = 3.0f});
            return b.toClip();
        }
        case Voice::Kick: {
            SynthBuffer b(0.2f, rate);
            b.addTone({.duration = 0.2f, .frequency = 130.0f, .endFrequency = 42.0f, .volume = 0.8f, .attack = 0.001f,
                       .fallCurve = 4.0f});
            return b.toClip();
        }
        case Voice::Snare: {
            SynthBuffer b(0.14f, rate);
            b.addNoise({.duration = 0.13f, .volume = 0.8f, .attack = 0.001f, .cutoff = 5000.0f, .endCutoff = 1500.0f,
                        .seed = 201u});
            return b.toClip();
        }
        case Voice::Hat: {
            SynthBuffer b(0.04f, rate);
            b.addNoise({.duration = 0.03f, .volume = 0.8f, .attack = 0.001f, .cutoff = 10000.0f, .endCutoff = 7000.0f,
                        .seed = 202u});
            return b.toClip();
        }
        case Voice::Shaker: {
            SynthBuffer b(0.05f, rate);
            b.addNoise({.duration = 0.04f, .volume = 0.8f, .attack = 0.001f, .cutoff = 9000.0f, .endCutoff = 6000.0f,
                        .seed = 203u});
            return b.toClip();
        }
    }
    return {};
}

/// Writes a track of `bars` bars of four beats at `bpm` as notes on the instruments.
class Score {
public:
    Score(float bpm, int bars) : beat_(60.0f / bpm) {
        sequence_->sampleRate = rate;
        sequence_->length = samples(4.0f * static_cast<float>(bars));
    }

    void pluck(const Note& n, float volume) { play(Voice::Pluck, n.beat, n.midi, n.beats * beat_ + 0.25f, volume); }
    void pad(float beat, const Chord& chord, float beats, float volume) {
        for (int midi : chord) play(Voice::Pad, beat, midi, beats * beat_, volume);
    }
    void bass(const Note& n, float volume) { play(Voice::Bass, n.beat, n.midi, n.beats * beat_, volume); }
    void kick(float beat, float volume) { play(Voice::Kick, beat, baseNote(Voice::Kick), 0.0f, volume); }
    void snare(float beat, float volume) { play(Voice::Snare, beat, baseNote(Voice::Snare), 0.0f, volume); }
    void hat(float beat, float volume) { play(Voice::Hat, beat, baseNote(Voice::Hat), 0.0f, volume); }
    void shaker(float beat, float volume) { play(Voice::Shaker, beat, baseNote(Voice::Shaker), 0.0f, volume); }
    /// Every pluck from now on sounds again `repeats` times, `beats` later each time, at
    /// `gain` of the one before (a tempo-synced echo).
    void echo(float beats, float gain, int repeats) {
        echoBeats_ = beats;
        echoGain_ = gain;
        echoRepeats_ = repeats;
    }

    /// The finished track, its loudest moment at `peak` of full scale.
    engine::SoundClip finish(float peak) {
        sequence_->normalise(peak);
        engine::SoundClip clip;
        clip.sampleRate = rate;
        clip.sequence = std::move(sequence_);
        return clip;
    }

private:
    std::uint32_t samples(float beats) const {
        return static_cast<std::uint32_t>(std::lround(beats * beat_ * static_cast<float>(rate)));
    }
    std::uint32_t instrument(Voice v) {
        const auto [it, added] = instruments_.try_emplace(v, static_cast<std::uint32_t>(sequence_->instruments.size()));
        if (added) sequence_->instruments.push_back(make(v));
        return it->second;
    }
    void play(Voice v, float beat, int midi, float seconds, float volume) {
        MusicSequence::Note n;
        n.at = samples(beat) % std::max<std::uint32_t>(sequence_->length, 1);
        n.instrument = instrument(v);
        n.rate = std::exp2(static_cast<float>(midi - baseNote(v)) / 12.0f);
        n.gain = volume;
        n.length = static_cast<std::uint32_t>(std::lround(seconds * static_cast<float>(rate)));
        sequence_->notes.push_back(n);
        if (v != Voice::Pluck) return;
        for (int k = 1; k <= echoRepeats_; ++k) {
            n.at = samples(beat + echoBeats_ * static_cast<float>(k)) % sequence_->length;
            n.gain *= echoGain_;
            sequence_->notes.push_back(n);
        }
    }

    float beat_;
    std::shared_ptr<MusicSequence> sequence_ = std::make_shared<MusicSequence>();
    std::map<Voice, std::uint32_t> instruments_;
    float echoBeats_ = 0.0f;
    float echoGain_ = 0.0f;
    int echoRepeats_ = 0;
};

/// A level track's material: four chords, a bar each, and two four-bar lead phrases.
struct LevelTheme {
    float bpm;
    std::array<Chord, 4> chords;
    std::array<int, 4> roots;
    const Note* phraseA;
    std::size_t phraseALength;
    const Note* phraseB;
    std::size_t phraseBLength;
};

/// What plays in one section of a level track.
struct Section {
    int bars;
    bool kick;
    bool snare;
    bool bass;
    bool arpeggio;
    /// 0: no lead, 1: phrase A, 2: phrase B, 3: phrase A an octave up.
    int lead;
};

void drums(Score& s, float at, const Section& part) {
    for (int b = 0; b < 4; ++b) {
        const float beat = at + static_cast<float>(b);
        if (part.kick) s.kick(beat, 0.5f);
        if (part.snare && b % 2 == 1) s.snare(beat, 0.18f);
        s.hat(beat + 0.5f, 0.05f);
    }
}

void bed(Score& s, const LevelTheme& t, float at, int chord, const Section& part) {
    const Chord& c = t.chords[static_cast<std::size_t>(chord)];
    const int root = t.roots[static_cast<std::size_t>(chord)];
    if (!part.kick) s.pad(at, c, 4.0f, 0.05f);
    if (part.bass) {
        for (int e = 0; e < 8; ++e) s.bass({at + 0.5f * static_cast<float>(e), root + (e % 2 == 1 ? 12 : 0), 0.45f}, 0.2f);
    } else {
        s.bass({at, root, 3.5f}, 0.18f);
    }
    if (part.arpeggio) {
        // Sixteenths up and down the chord, very quiet.
        const std::size_t pattern[] = {0, 1, 2, 1};
        for (int k = 0; k < 16; ++k) s.pluck({at + 0.25f * static_cast<float>(k), c[pattern[k % 4]] + 12, 0.2f}, 0.035f);
    }
}

void lead(Score& s, const LevelTheme& t, float at, int which) {
    const bool b = which == 2;
    const Note* notes = b ? t.phraseB : t.phraseA;
    const std::size_t count = b ? t.phraseBLength : t.phraseALength;
    const int shift = which == 3 ? 12 : 0;
    const float volume = which == 3 ? 0.09f : 0.14f;
    for (std::size_t i = 0; i < count; ++i) s.pluck({at + notes[i].beat, notes[i].midi + shift, notes[i].beats}, volume);
}

/// A level track of about a minute: an intro, the groove, the lead over it, a breakdown and
/// the lead again an octave up, looping back to the groove's start without a seam.
engine::SoundClip levelTrack(const LevelTheme& t) {
    const Section form[] = {
        {4, false, false, false, true, 0},  // intro: pad, a long bass, the arpeggio
        {4, true, true, true, false, 0},    // the groove
        {4, true, true, true, true, 1},     // the lead's first phrase
        {4, true, true, true, true, 2},     // its answer
        {4, false, false, false, true, 2},  // breakdown: no drums
        {4, true, false, true, true, 1},    // building back
        {4, true, true, true, true, 3},     // the lead an octave up
        {4, true, true, true, true, 2},
    };
    int bars = 0;
    for (const Section& part : form) bars += part.bars;
    Score s(t.bpm, bars);
    float at = 0.0f;
    for (const Section& part : form) {
        for (int bar = 0; bar < part.bars; ++bar) {
            const float barAt = at + 4.0f * static_cast<float>(bar);
            drums(s, barAt, part);
            bed(s, t, barAt, bar % 4, part);
        }
        if (part.lead != 0) lead(s, t, at, part.lead);
        at += 4.0f * static_cast<float>(part.bars);
    }
    // Under the effects: the loudest effects peak near full scale, the music well below.
    return s.finish(0.45f);
}

}  // namespace

engine::SoundClip GameMusic::home() {
    Score s(96.0f, 32);
    // C, Am, F, G: one chord a bar; the melody's four phrases answer each other, the last
    // time over a walking bass an octave up.
    const Chord chords[] = {{{60, 64, 67}}, {{57, 60, 64}}, {{53, 57, 60}}, {{55, 59, 62}}};
    const int roots[] = {48, 45, 41, 43};
    const Note phrases[4][5] = {
        {{0.0f, 76, 1.0f}, {1.0f, 79, 0.5f}, {1.5f, 81, 0.5f}, {2.0f, 79, 1.0f}, {3.0f, 76, 1.0f}},
        {{0.0f, 72, 1.0f}, {1.0f, 74, 0.5f}, {1.5f, 76, 0.5f}, {2.0f, 72, 1.5f}, {3.5f, 69, 0.5f}},
        {{0.0f, 77, 1.0f}, {1.0f, 76, 0.5f}, {1.5f, 72, 0.5f}, {2.0f, 69, 1.0f}, {3.0f, 72, 1.0f}},
        {{0.0f, 74, 1.0f}, {1.0f, 76, 0.5f}, {1.5f, 79, 0.5f}, {2.0f, 74, 1.0f}, {3.0f, 71, 1.0f}},
    };
    const Note answer[4][4] = {
        {{0.0f, 79, 1.5f}, {1.5f, 77, 0.5f}, {2.0f, 76, 1.0f}, {3.0f, 74, 1.0f}},
        {{0.0f, 72, 2.0f}, {2.0f, 76, 1.0f}, {3.0f, 77, 1.0f}, {3.5f, 79, 0.5f}},
        {{0.0f, 81, 1.0f}, {1.0f, 79, 1.0f}, {2.0f, 77, 1.0f}, {3.0f, 76, 1.0f}},
        {{0.0f, 74, 1.5f}, {1.5f, 72, 0.5f}, {2.0f, 71, 1.0f}, {3.0f, 67, 1.0f}},
    };
    s.echo(0.75f, 0.22f, 2);
    for (int bar = 0; bar < 32; ++bar) {
        const float at = 4.0f * static_cast<float>(bar);
        const int c = bar % 4;
        const int section = bar / 8;  // 0 pad alone, 1 melody, 2 answer, 3 both, bass up
        s.pad(at, chords[c], 4.0f, 0.055f);
        const int lift = section == 3 ? 12 : 0;
        s.bass({at, roots[c] + lift, 1.5f}, 0.28f);
        s.bass({at + 2.0f, roots[c] + 7 + lift, 1.0f}, 0.2f);
        s.bass({at + 3.0f, roots[c] + 12, 1.0f}, 0.16f);
        if (section > 0) {
            for (int b = 0; b < 4; ++b) s.shaker(at + static_cast<float>(b) + 0.5f, 0.035f);
        }
        const bool firstHalf = bar % 8 < 4;
        if (section == 1 || (section == 3 && firstHalf)) {
            for (const Note& n : phrases[c]) s.pluck({at + n.beat, n.midi, n.beats}, 0.17f);
        } else if (section == 2 || section == 3) {
            for (const Note& n : answer[c]) s.pluck({at + n.beat, n.midi, n.beats}, 0.15f);
        }
    }
    return s.finish(0.42f);
}

engine::SoundClip GameMusic::level() {
    // Am, F, C, G at 120 bpm.
    static const Note a[] = {
        {0.0f, 76, 1.5f},  {1.5f, 77, 0.5f},  {2.0f, 76, 1.0f},  {3.0f, 72, 1.0f},
        {4.0f, 72, 1.5f},  {5.5f, 74, 0.5f},  {6.0f, 72, 1.0f},  {7.0f, 69, 1.0f},
        {8.0f, 67, 1.0f},  {9.0f, 72, 1.0f},  {10.0f, 76, 1.5f}, {11.5f, 74, 0.5f},
        {12.0f, 74, 1.0f}, {13.0f, 71, 1.0f}, {14.0f, 67, 1.0f}, {15.0f, 71, 1.0f},
    };
    static const Note b[] = {
        {0.0f, 81, 1.0f},  {1.0f, 79, 0.5f},  {1.5f, 76, 0.5f},  {2.0f, 72, 2.0f},
        {4.0f, 77, 1.0f},  {5.0f, 76, 0.5f},  {5.5f, 72, 0.5f},  {6.0f, 69, 2.0f},
        {8.0f, 72, 0.5f},  {8.5f, 76, 0.5f},  {9.0f, 79, 1.0f},  {10.0f, 76, 1.0f}, {11.0f, 72, 1.0f},
        {12.0f, 71, 1.5f}, {13.5f, 74, 0.5f}, {14.0f, 79, 2.0f},
    };
    const std::array<Chord, 4> chords = {{{69, 72, 76}, {65, 69, 72}, {60, 64, 67}, {67, 71, 74}}};
    return levelTrack(LevelTheme{120.0f, chords, {45, 41, 48, 43}, a, std::size(a), b, std::size(b)});
}

engine::SoundClip GameMusic::levelBright() {
    // F, C, Dm, Bb at 128 bpm: brighter, in major.
    static const Note a[] = {
        {0.0f, 77, 1.0f},  {1.0f, 79, 0.5f},  {1.5f, 81, 1.5f},  {3.0f, 79, 1.0f},
        {4.0f, 76, 1.0f},  {5.0f, 72, 1.0f},  {6.0f, 76, 1.0f},  {7.0f, 79, 1.0f},
        {8.0f, 77, 1.5f},  {9.5f, 74, 0.5f},  {10.0f, 69, 1.0f}, {11.0f, 74, 1.0f},
        {12.0f, 74, 1.0f}, {13.0f, 77, 1.0f}, {14.0f, 82, 1.5f}, {15.5f, 81, 0.5f},
    };
    static const Note b[] = {
        {0.0f, 84, 1.5f},  {1.5f, 81, 0.5f},  {2.0f, 77, 1.0f},  {3.0f, 81, 1.0f},
        {4.0f, 79, 2.0f},  {6.0f, 76, 1.0f},  {7.0f, 72, 1.0f},
        {8.0f, 74, 0.5f},  {8.5f, 77, 0.5f},  {9.0f, 81, 1.0f},  {10.0f, 77, 2.0f},
        {12.0f, 82, 1.0f}, {13.0f, 81, 1.0f}, {14.0f, 79, 1.0f}, {15.0f, 77, 1.0f},
    };
    const std::array<Chord, 4> chords = {{{65, 69, 72}, {64, 67, 72}, {62, 65, 69}, {62, 65, 70}}};
    return levelTrack(LevelTheme{128.0f, chords, {41, 48, 50, 46}, a, std::size(a), b, std::size(b)});
}

engine::SoundClip GameMusic::levelDark() {
    // Em, C, G, D at 112 bpm: darker and wider.
    static const Note a[] = {
        {0.0f, 71, 2.0f},  {2.0f, 74, 1.0f},  {3.0f, 71, 1.0f},
        {4.0f, 72, 1.5f},  {5.5f, 71, 0.5f},  {6.0f, 67, 2.0f},
        {8.0f, 67, 1.0f},  {9.0f, 71, 1.0f},  {10.0f, 74, 1.5f}, {11.5f, 76, 0.5f},
        {12.0f, 74, 1.0f}, {13.0f, 69, 1.0f}, {14.0f, 66, 2.0f},
    };
    static const Note b[] = {
        {0.0f, 79, 1.0f},  {1.0f, 78, 1.0f},  {2.0f, 76, 1.0f},  {3.0f, 71, 1.0f},
        {4.0f, 76, 1.5f},  {5.5f, 72, 0.5f},  {6.0f, 67, 1.0f},  {7.0f, 72, 1.0f},
        {8.0f, 74, 2.0f},  {10.0f, 71, 1.0f}, {11.0f, 67, 1.0f},
        {12.0f, 69, 1.0f}, {13.0f, 74, 1.0f}, {14.0f, 78, 2.0f},
    };
    const std::array<Chord, 4> chords = {{{64, 67, 71}, {60, 64, 67}, {62, 67, 71}, {62, 66, 69}}};
    return levelTrack(LevelTheme{112.0f, chords, {40, 36, 43, 38}, a, std::size(a), b, std::size(b)});
}

std::string_view GameMusic::levelTrackFor(int level) {
    static constexpr SoundName tracks[] = {sounds::levelMusic, sounds::levelBrightMusic, sounds::levelDarkMusic};
    const int n = static_cast<int>(std::size(tracks));
    return tracks[((level % n) + n) % n];
}

void GameMusic::registerAll(engine::Audio& audio) {
    audio.addMusic(sounds::homeMusic, &GameMusic::home);
    audio.addMusic(sounds::levelMusic, &GameMusic::level);
    audio.addMusic(sounds::levelBrightMusic, &GameMusic::levelBright);
    audio.addMusic(sounds::levelDarkMusic, &GameMusic::levelDark);
}

}  // namespace quorbel
