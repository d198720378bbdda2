#pragma once
// A long piece of music kept small, the way a tracker keeps it: a few instruments (short
// clips, each one note) and the notes that play them, each at its time, rate (pitch) and
// gain. A minute of music costs the memory of its instruments, not a minute of samples. The
// piece loops: a note that rings past the end sounds over the start.
//
// The mixer plays it through a SoundClip that carries it (SoundClip::sequence), as it plays
// any music track.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/audio/SoundClip.hpp"

namespace engine {

struct MusicSequence {
    struct Note {
        /// Sample of the timeline where the note begins.
        std::uint32_t at = 0;
        std::uint32_t instrument = 0;
        /// Playback rate of the instrument: 2 an octave up.
        float rate = 1.0f;
        float gain = 1.0f;
        /// Samples of the timeline the note sounds for before a short release (0: to the
        /// instrument's end).
        std::uint32_t length = 0;
    };

    /// Rate of the timeline (the notes' `at` and `length`).
    int sampleRate = 48000;
    /// Samples of one pass.
    std::uint32_t length = 0;
    std::vector<SoundClip> instruments;
    /// In any order.
    std::vector<Note> notes;

    double seconds() const { return sampleRate > 0 ? static_cast<double>(length) / sampleRate : 0.0; }
    std::size_t bytes() const;
    /// Adds `frames` samples of the piece from timeline `position` on, moving `step` timeline
    /// samples an output sample, each scaled by `gains[i]`, into `mix`; wraps at the end.
    /// `afterAPass`: a pass has played before this one, so its tails ring over the start.
    void addInto(double position, double step, const float* gains, float* mix, int frames, bool afterAPass) const;
    /// One pass as heard once the piece loops (the tails of the pass before over its start).
    std::vector<float> pass() const;
    /// The loudest sample of one pass, of full scale (renders it).
    float peak() const;
    /// Scales every note so the loudest sample of a pass is `peak`.
    void normalise(float peak);

private:
    void addNote(const Note& note, double noteStart, double position, double step, const float* gains, float* mix,
                 int frames) const;
};

}  // namespace engine
