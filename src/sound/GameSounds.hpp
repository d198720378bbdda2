#pragma once
// Every sound effect of the game, made by code: each name below is a recipe the engine's
// audio service makes on first use (never in a headless run). Change a sound here like any
// other code; the recipes are deterministic, so the same build always sounds the same.
//
//   tap      a soft click          every button
//   run      a rolling loop        the body running; its pitch follows the speed
//   meter    a short rising blip   each tenth of the flash meter filled
//   flash    a rising power-up     the flashed state starting
//   hit      a low thud            the body touching an obstacle
//   shatter  a spray of glass      the body breaking into cubes
//   smash    a bright crash        the flashed body smashing an obstacle group
//   tick     a woodblock tick      each second of the continue countdown
//   finish   a rising arpeggio     the body reaching the finish
//   diamond  a high ping           each step of the reward count-up
//   buy      a two-note chime      buying a skin
//   select   a soft pop            choosing an owned skin
//   denied   a low double buzz     a skin too expensive to buy
//   prompt   a short swoosh        a prompt or offer opening

namespace engine {
class Audio;
}

namespace quorbel {

class GameSounds {
public:
    /// Registers every effect's recipe with `audio`.
    static void registerAll(engine::Audio& audio);
    /// Sample rate the effects are made at.
    static constexpr int sampleRate = 48000;
};

}  // namespace quorbel
