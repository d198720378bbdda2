#pragma once
// The game's two music loops, composed as note lists and rendered by the engine's
// synthesiser into seamless loops:
//   home   96 bpm, C Am F G: a soft pad, a walking bass, a plucked melody and a shaker
//          (10 s), under the home screen and the skin shop;
//   level  120 bpm, Am F C G: kick, snare and hats, an eighth-note bass, a quiet arpeggio
//          and a lead (8 s), under every level.

namespace engine {
class Audio;
struct SoundClip;
}  // namespace engine

namespace quorbel {

class GameMusic {
public:
    /// Registers both loops' recipes with `audio` ("home" and "level").
    static void registerAll(engine::Audio& audio);
    static engine::SoundClip home();
    static engine::SoundClip level();
    /// Music is made at a lower rate than the effects: it carries little above 12 kHz and
    /// takes two thirds of the memory this way.
    static constexpr int sampleRate = 32000;
};

}  // namespace quorbel
