// Compiled by the test SoundName.AMisspeltNameDoesNotCompile, which passes only when the
// compiler refuses the name below: a sound is named from the game's list or not at all.
#include "sound/SoundName.hpp"

quorbel::SoundName misspelt() { return "shater"; }
