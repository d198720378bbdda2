#pragma once
// One sound as the mixer plays it: mono 16-bit samples at a sample rate. Clips are made once
// (synthesised from a recipe) and shared read-only between the game thread and the mixer.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

struct SoundClip {
    int sampleRate = 48000;
    std::vector<std::int16_t> samples;

    /// Length in seconds (0 for an empty clip).
    double seconds() const { return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0; }
    /// Memory the samples take.
    std::size_t bytes() const { return samples.size() * sizeof(std::int16_t); }
};

}  // namespace engine
