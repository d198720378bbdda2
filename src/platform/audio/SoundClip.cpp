/*
 * Gives a clip's length and memory; a note sequence, when present, decides the length and adds to
 * the memory.
 */
#include "platform/audio/SoundClip.hpp"

#include "platform/audio/MusicSequence.hpp"

namespace engine {

double SoundClip::seconds() const {
    if (sequence) return sequence->seconds();
    return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0;
}

std::size_t SoundClip::bytes() const {
    return samples.size() * sizeof(std::int16_t) + (sequence ? sequence->bytes() : 0);
}

}  // namespace engine
