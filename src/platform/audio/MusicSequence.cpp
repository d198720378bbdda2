#include "platform/audio/MusicSequence.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
/// Seconds a note cut short by its length takes to fall silent, so it never clicks.
constexpr double releaseSeconds = 0.03;
}  // namespace

std::size_t MusicSequence::bytes() const {
    std::size_t b = notes.size() * sizeof(Note);
    for (const SoundClip& c : instruments) b += c.bytes();
    return b;
}

void MusicSequence::addNote(const Note& n, double noteStart, double position, double step, const float* gains,
                            float* mix, int frames) const {
    const SoundClip& clip = instruments[n.instrument];
    const std::size_t size = clip.samples.size();
    if (size < 2) return;
    // Instrument samples a timeline sample.
    const double rate = n.rate * static_cast<double>(clip.sampleRate) / sampleRate;
    const double natural = static_cast<double>(size - 1) / rate;
    const double sounding = n.length > 0 ? std::min<double>(n.length, natural) : natural;
    const double release = n.length > 0 ? releaseSeconds * sampleRate : 0.0;
    const double end = noteStart + sounding + release;
    // Output samples of this block where the note sounds.
    const int first = std::max(0, static_cast<int>(std::ceil((noteStart - position) / step)));
    const int last = std::min(frames, static_cast<int>(std::ceil((end - position) / step)));
    for (int i = first; i < last; ++i) {
        const double t = position + step * i - noteStart;
        const double p = t * rate;
        if (p < 0.0 || p >= static_cast<double>(size - 1)) continue;
        const auto k = static_cast<std::size_t>(p);
        const float frac = static_cast<float>(p - static_cast<double>(k));
        float s = (static_cast<float>(clip.samples[k]) * (1.0f - frac) + static_cast<float>(clip.samples[k + 1]) * frac) *
                  (1.0f / 32768.0f);
        if (t > sounding) s *= static_cast<float>(1.0 - (t - sounding) / release);
        mix[i] += gains[i] * n.gain * s;
    }
}

void MusicSequence::addInto(double position, double step, const float* gains, float* mix, int frames,
                            bool afterAPass) const {
    if (length == 0 || frames <= 0) return;
    const double pass = length;
    const double blockEnd = position + step * frames;
    for (const Note& n : notes) {
        if (n.instrument >= instruments.size()) continue;
        // A note sounds at its place in this pass, and in the next pass once the block wraps;
        // its tail from the pass before sounds over the start.
        for (double start : {static_cast<double>(n.at) - pass, static_cast<double>(n.at), static_cast<double>(n.at) + pass}) {
            if (start >= blockEnd || (start < 0.0 && !afterAPass)) continue;
            addNote(n, start, position, step, gains, mix, frames);
        }
    }
}

std::vector<float> MusicSequence::pass() const {
    // Two passes, so the tails that wrap over the start are in the second.
    std::vector<float> out(static_cast<std::size_t>(length) * 2, 0.0f);
    const std::vector<float> ones(out.size(), 1.0f);
    addInto(0.0, 1.0, ones.data(), out.data(), static_cast<int>(out.size()), false);
    out.erase(out.begin(), out.begin() + length);
    return out;
}

float MusicSequence::peak() const {
    float loudest = 0.0f;
    for (float s : pass()) loudest = std::max(loudest, std::abs(s));
    return loudest;
}

void MusicSequence::normalise(float target) {
    const float now = peak();
    if (now <= 0.0f) return;
    for (Note& n : notes) n.gain *= target / now;
}

}  // namespace engine
