#pragma once
// The game's music, composed as note lists and kept as notes on a few instruments made by the
// engine's synthesiser (MusicSequence), so minutes of music take a few hundred kB:
//   home          96 bpm, C Am F G: a soft pad, a walking bass, a plucked melody and its
//                 answer, a shaker (80 s), under the home screen and the skin shop;
//   level         120 bpm, Am F C G (64 s);
//   level-bright  128 bpm, F C Dm Bb (60 s);
//   level-dark    112 bpm, Em C G D (69 s): each an intro, kick, snare and hats, an
//                 eighth-note bass, a quiet arpeggio, a lead and its answer, a breakdown and
//                 the lead an octave up; the levels take them in turn.

#include <string_view>

namespace engine {
class Audio;
struct SoundClip;
}  // namespace engine

namespace quorbel {

class GameMusic {
public:
    /// Registers every track's recipe with `audio`.
    static void registerAll(engine::Audio& audio);
    static engine::SoundClip home();
    static engine::SoundClip level();
    static engine::SoundClip levelBright();
    static engine::SoundClip levelDark();
    /// The track of level scene `level` (its number): the three take turns.
    static std::string_view levelTrackFor(int level);
    /// Music is made at a lower rate than the effects: it carries little above 12 kHz and
    /// takes two thirds of the memory this way.
    static constexpr int sampleRate = 32000;
};

}  // namespace quorbel
