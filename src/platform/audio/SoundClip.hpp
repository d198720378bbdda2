#pragma once
// One sound as the mixer plays it: mono 16-bit samples at a sample rate. Clips are made once
// (synthesised from a recipe) and shared read-only between the game thread and the mixer.
// A long music track is instead a sequence of notes on a few short instruments
// (MusicSequence): the clip then carries no samples of its own.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

struct MusicSequence;

struct SoundClip {
    int sampleRate = 48000;
    std::vector<std::int16_t> samples;
    /// Set for music kept as notes; `samples` is then empty.
    std::shared_ptr<const MusicSequence> sequence;

    /// Length in seconds (0 for an empty clip).
    double seconds() const;
    /// Memory the samples (or the sequence) take.
    std::size_t bytes() const;
};

}  // namespace engine
