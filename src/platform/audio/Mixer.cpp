/*
 * Game-thread calls become Command values that wait in a queue; render() takes the whole queue at
 * the start of a block, applies it in order, then mixes. Voices and music are summed into separate
 * float buffers, each scaled by its own volume, then joined, scaled by the master volume, limited
 * and written as 16-bit samples. Voices, tracks and levels have no lock, so only the thread that
 * runs render() may touch them. The queue, the id counter, the statistics and the block start time
 * are shared, and are used under the mutex.
 */
#include "platform/audio/Mixer.hpp"

#include <algorithm>
#include <cmath>

#include "platform/audio/MusicSequence.hpp"

namespace engine {

namespace {

/// Seconds a volume change, a pitch change or a stop takes to glide in.
constexpr float glideSeconds = 0.004f;

/// Full scale below 0.7, then a soft knee: many loud sounds at once saturate instead of
/// wrapping or clipping hard.
float limit(float x) {
    const float a = std::abs(x);
    if (a <= 0.7f) return x;
    // The knee joins the straight part at 0.7 with the same slope and never passes 1.0, so the
    // result fits 16 bits: 1.0 comes out near 0.93, 2.0 near 0.9999.
    const float shaped = 0.7f + 0.3f * std::tanh((a - 0.7f) / 0.3f);
    return std::copysign(shaped, x);
}

/// `from` moved toward `to` by at most `by`.
float approach(float from, float to, float by) { return from < to ? std::min(from + by, to) : std::max(from - by, to); }

// Reads between two samples: position 2.25 gives three quarters of sample 2 and one quarter of
// sample 3. The clip must not be empty and the position must lie in [0, size), since neither is
// checked here.
float sampleAt(const SoundClip& clip, double position, bool loop) {
    const std::size_t size = clip.samples.size();
    const auto i = static_cast<std::size_t>(position);
    const float frac = static_cast<float>(position - static_cast<double>(i));
    // The last sample has no right neighbour: a loop blends into sample 0 to join the seam, a
    // one-shot holds its last value.
    const std::size_t j = i + 1 < size ? i + 1 : (loop ? 0 : i);
    return (static_cast<float>(clip.samples[i]) * (1.0f - frac) + static_cast<float>(clip.samples[j]) * frac) *
           (1.0f / 32768.0f);
}

}  // namespace

// At 48000 Hz the glide is 1/192 a sample, so a full 0 to 1 change takes 192 samples and a half
// change 96.
Mixer::Mixer(int sampleRate)
    : rate_(sampleRate > 0 ? sampleRate : 48000), glidePerSample_(1.0f / (glideSeconds * static_cast<float>(rate_))) {
    // These two vectors trade places in every render(), so both get room up front and small bursts
    // of commands need no allocation.
    pending_.reserve(64);
    taken_.reserve(64);
    mix_.resize(4096);
    musicMix_.resize(4096);
    trackGains_.reserve(4096);
}

void Mixer::post(Command command) {
    // Stamped before taking the lock, so time spent waiting for the mutex counts as latency.
    command.posted = Clock::now();
    const std::lock_guard lock(mutex_);
    pending_.push_back(std::move(command));
}

Mixer::Command Mixer::command(Kind kind, VoiceId id, float value) {
    Command c;
    c.kind = kind;
    c.id = id;
    c.value = value;
    return c;
}

// The id is handed out before the voice exists. A later change() or stop() from the same thread
// queues behind the Play command, so it finds the voice. Null or sample-less clips, including
// those that carry only a sequence, return 0.
VoiceId Mixer::play(std::shared_ptr<const SoundClip> clip, VoiceSettings settings) {
    if (!clip || clip->samples.empty()) return 0;
    Command c = command(Kind::Play);
    c.clip = std::move(clip);
    c.settings = settings;
    {
        // This lock must be released before post(), which takes the same non-recursive mutex.
        const std::lock_guard lock(mutex_);
        c.id = nextId_++;
        // Zero marks a free slot, so the counter skips it when it wraps.
        if (nextId_ == 0) nextId_ = 1;
    }
    const VoiceId id = c.id;
    post(std::move(c));
    return id;
}

void Mixer::change(VoiceId voice, float volume, float pitch) {
    // Free slots carry id 0, so find() would match one of them if this got through.
    if (voice == 0) return;
    Command c = command(Kind::Change, voice);
    c.settings.volume = volume;
    c.settings.pitch = pitch;
    post(std::move(c));
}

void Mixer::stop(VoiceId voice) {
    if (voice != 0) post(command(Kind::Stop, voice));
}

void Mixer::playMusic(std::shared_ptr<const SoundClip> clip, float fadeSeconds, float volume) {
    if (!clip || (clip->samples.empty() && !clip->sequence)) return;
    // The fade length travels in `value` and the volume in `settings`; startMusic() reads them
    // from there.
    Command c = command(Kind::Music, 0, fadeSeconds);
    c.clip = std::move(clip);
    c.settings.volume = volume;
    post(std::move(c));
}

void Mixer::stopMusic(float fadeSeconds) { post(command(Kind::StopMusic, 0, fadeSeconds)); }
void Mixer::setMasterVolume(float volume, float fadeSeconds) {
    Command c = command(Kind::Master, 0, volume);
    c.fadeSeconds = fadeSeconds;
    post(std::move(c));
}
void Mixer::setSoundVolume(float volume) { post(command(Kind::SoundVolume, 0, volume)); }
void Mixer::setMusicVolume(float volume) { post(command(Kind::MusicVolume, 0, volume)); }
void Mixer::stopSounds() { post(command(Kind::StopSounds)); }

MixerStats Mixer::stats() const {
    const std::lock_guard lock(mutex_);
    return stats_;
}

double Mixer::playheadSeconds() const {
    const std::lock_guard lock(mutex_);
    double frames = static_cast<double>(stats_.framesRendered);
    if (stats_.blockFrames > 0) {
        const double since = std::chrono::duration<double>(Clock::now() - lastBlock_).count();
        // Capped at one block, so a late device cannot push the playhead past what was rendered.
        // With 4800 frames rendered at 48000 Hz, a 480-frame block and 5 ms gone, it is 4800 + 240
        // - 480 = 4560 frames, or 0.095 s.
        frames += std::min(since * rate_, static_cast<double>(stats_.blockFrames));
        // The block begun at lastBlock_ is already counted; the playhead is inside it.
        frames -= stats_.blockFrames;
    }
    return frames / rate_;
}

Mixer::Voice* Mixer::find(VoiceId id) {
    for (Voice& v : voices_) {
        if (v.id == id) return &v;
    }
    return nullptr;
}

void Mixer::startVoice(const Command& c) {
    Voice* slot = nullptr;
    for (Voice& v : voices_) {
        if (v.id == 0) {
            slot = &v;
            break;
        }
    }
    if (slot == nullptr) {
        // Every voice is busy: the oldest one-shot gives way (loops are the run and such,
        // which must not drop out).
        for (Voice& v : voices_) {
            if (!v.loop && (slot == nullptr || v.order < slot->order)) slot = &v;
        }
        // Every slot holds a loop, so the new sound is dropped; later commands for its id find
        // nothing and do nothing.
        if (slot == nullptr) return;
    }
    *slot = Voice{};
    slot->id = c.id;
    slot->clip = c.clip;
    slot->target = std::max(0.0f, c.settings.volume);
    slot->pitch = std::clamp(c.settings.pitch, 0.05f, 8.0f);
    slot->loop = c.settings.loop;
    slot->order = ++voiceOrder_;
    // A one-shot starts at full volume on its first sample: the attack is the clip's own.
    if (!slot->loop) slot->gain = slot->target;
}

void Mixer::startMusic(const Command& c) {
    const float fade = std::max(c.value, 0.0f);
    const float volume = std::max(c.settings.volume, 0.0f);
    // Clips are compared by pointer, not content. The position is kept, so this also brings back a
    // track that stopMusic() is still fading. Going from gain 0.2 to 0.8 over 2 s at 48000 Hz
    // gives a step of 0.6 / 96000.
    if (music_.clip == c.clip) {
        music_.target = volume;
        music_.step = fade > 0.0f ? std::abs(volume - music_.gain) / (fade * static_cast<float>(rate_)) : 1.0f;
        return;
    }
    // The outgoing track keeps its position and gain and fades from there. There is one such slot,
    // so another change replaces whatever was fading in it.
    fading_ = music_;
    fading_.target = 0.0f;
    fading_.step = fade > 0.0f ? fading_.gain / (fade * static_cast<float>(rate_)) : 1.0f;
    music_ = Track{};
    music_.clip = c.clip;
    music_.target = volume;
    music_.step = fade > 0.0f ? volume / (fade * static_cast<float>(rate_)) : 1.0f;
}

void Mixer::apply(const Command& c, Clock::time_point blockStart) {
    switch (c.kind) {
        case Kind::Play: {
            startVoice(c);
            const double latency = std::chrono::duration<double>(blockStart - c.posted).count();
            // render() has released the mutex before it applies commands, so the statistics need
            // it again here.
            const std::lock_guard lock(mutex_);
            ++stats_.started;
            latencySum_ += latency;
            stats_.maxLatency = std::max(stats_.maxLatency, latency);
            stats_.meanLatency = latencySum_ / static_cast<double>(stats_.started);
            break;
        }
        case Kind::Change:
            // An ending voice ignores changes; otherwise a new target would lift it back up and it
            // would never be freed.
            if (Voice* v = find(c.id); v != nullptr && !v->ending) {
                v->target = std::max(0.0f, c.settings.volume);
                v->pitch = std::clamp(c.settings.pitch, 0.05f, 8.0f);
            }
            break;
        case Kind::Stop:
            if (Voice* v = find(c.id)) {
                // The slot stays taken until mixVoice() has brought the gain down to zero.
                v->ending = true;
                v->target = 0.0f;
            }
            break;
        case Kind::Music: startMusic(c); break;
        case Kind::StopMusic: {
            const float fade = std::max(c.value, 0.0f);
            // The track stays in `music_` while it fades; mixTrack() clears it once silent.
            music_.target = 0.0f;
            music_.step = fade > 0.0f ? music_.gain / (fade * static_cast<float>(rate_)) : 1.0f;
            break;
        }
        case Kind::Master:
            master_.target = std::max(0.0f, c.value);
            // A step of zero tells render() to reach the target within a single block.
            master_.step = c.fadeSeconds > 0.0f ? 1.0f / (c.fadeSeconds * static_cast<float>(rate_)) : 0.0f;
            break;
        case Kind::SoundVolume: sound_.target = std::max(0.0f, c.value); break;
        case Kind::MusicVolume: musicLevel_.target = std::max(0.0f, c.value); break;
        case Kind::StopSounds:
            for (Voice& v : voices_) {
                if (v.id == 0) continue;
                v.ending = true;
                v.target = 0.0f;
            }
            break;
    }
}

void Mixer::mixVoice(Voice& v, float* mix, int frames) {
    const SoundClip& clip = *v.clip;
    const double size = static_cast<double>(clip.samples.size());
    // Clip samples per output sample: a 24000 Hz clip at pitch 2 on a 48000 Hz mixer steps by 1.
    const double step = v.pitch * static_cast<double>(clip.sampleRate) / rate_;
    for (int i = 0; i < frames; ++i) {
        if (v.gain < v.target) {
            v.gain = std::min(v.target, v.gain + glidePerSample_);
        } else if (v.gain > v.target) {
            v.gain = std::max(v.target, v.gain - glidePerSample_);
        }
        if (v.ending && v.gain <= 0.0f) {
            // The reset lets go of the clip that `clip` refers to, so nothing may read it
            // afterwards. Silence alone does not free a voice: one turned down to zero keeps
            // playing until it is stopped or runs out.
            v = Voice{};
            return;
        }
        mix[i] += v.gain * sampleAt(clip, v.position, v.loop);
        v.position += step;
        if (v.position >= size) {
            if (!v.loop) {
                v = Voice{};
                return;
            }
            // A remainder rather than one subtraction, because a step can be longer than a very
            // short loop.
            v.position = std::fmod(v.position, size);
        }
    }
}

void Mixer::mixTrack(Track& t, float* mix, int frames) {
    if (!t.clip) return;
    const SoundClip& clip = *t.clip;
    const MusicSequence* sequence = clip.sequence.get();
    // A sequence keeps time at its own rate and length; the clip's are used only for plain
    // samples.
    const double rate = sequence != nullptr ? sequence->sampleRate : clip.sampleRate;
    const double size = sequence != nullptr ? static_cast<double>(sequence->length) : static_cast<double>(clip.samples.size());
    const double step = rate / rate_;
    // An empty pass would make the remainder below divide by zero.
    if (size <= 0.0) {
        t = Track{};
        return;
    }
    // The track's fade, sample by sample, then its samples under it.
    trackGains_.resize(static_cast<std::size_t>(frames));
    // The gains are worked out first because a sequence goes over the block once per note, and
    // each note needs the same fade. Both tracks reuse this buffer in turn.
    for (int i = 0; i < frames; ++i) {
        if (t.gain < t.target) {
            t.gain = std::min(t.target, t.gain + t.step);
        } else if (t.gain > t.target) {
            t.gain = std::max(t.target, t.gain - t.step);
        }
        trackGains_[static_cast<std::size_t>(i)] = t.gain;
    }
    if (sequence != nullptr) {
        sequence->addInto(t.position, step, trackGains_.data(), mix, frames, t.looped);
    } else {
        double position = t.position;
        for (int i = 0; i < frames; ++i) {
            mix[i] += trackGains_[static_cast<std::size_t>(i)] * sampleAt(clip, position, true);
            position += step;
            if (position >= size) position = std::fmod(position, size);
        }
    }
    const double next = t.position + step * frames;
    // Set only after the block that crosses the end, since addInto() already places next-pass
    // notes within that block. From the next block on, tails of the previous pass sound over the
    // start.
    if (next >= size) t.looped = true;
    t.position = std::fmod(next, size);
    // Dropping the silent track releases its clip, so playing that clip again starts from the
    // beginning.
    if (t.gain <= 0.0f && t.target <= 0.0f) t = Track{};
}

void Mixer::render(std::int16_t* out, int frames) {
    if (frames <= 0) return;
    const Clock::time_point blockStart = Clock::now();
    {
        const std::lock_guard lock(mutex_);
        // `taken_` was emptied by the last block, so the game thread gets back an empty queue that
        // keeps its capacity.
        taken_.swap(pending_);
        stats_.framesRendered += static_cast<std::uint64_t>(frames);
        stats_.blockFrames = frames;
        lastBlock_ = blockStart;
    }
    for (const Command& c : taken_) apply(c, blockStart);
    taken_.clear();

    if (static_cast<std::size_t>(frames) > mix_.size()) {
        mix_.resize(static_cast<std::size_t>(frames));
        musicMix_.resize(static_cast<std::size_t>(frames));
    }
    std::fill_n(mix_.begin(), frames, 0.0f);
    std::fill_n(musicMix_.begin(), frames, 0.0f);
    for (Voice& v : voices_) {
        if (v.id != 0) mixVoice(v, mix_.data(), frames);
    }
    mixTrack(fading_, musicMix_.data(), frames);
    mixTrack(music_, musicMix_.data(), frames);

    // The three volumes glide across the block.
    const float inv = 1.0f / static_cast<float>(frames);
    // Each sample's master volume is computed from this starting value, so it must not change
    // inside the loop.
    const float masterFrom = master_.now;
    for (int i = 0; i < frames; ++i) {
        // Counting from i + 1 makes the last sample land on the target, where the next block takes
        // over.
        const float t = static_cast<float>(i + 1) * inv;
        // A slow fade (an advert's duck) moves a fixed step a sample, across blocks.
        const float m = master_.step > 0.0f ? approach(masterFrom, master_.target, master_.step * static_cast<float>(i + 1))
                                            : masterFrom + (master_.target - masterFrom) * t;
        const float s = sound_.now + (sound_.target - sound_.now) * t;
        const float u = musicLevel_.now + (musicLevel_.target - musicLevel_.now) * t;
        const float y = limit(m * (s * mix_[static_cast<std::size_t>(i)] + u * musicMix_[static_cast<std::size_t>(i)]));
        out[i] = static_cast<std::int16_t>(std::lround(y * 32767.0f));
    }
    // Keeps the volume reached at the block's last sample, so a slow fade carries on without a
    // jump.
    master_.now = master_.step > 0.0f ? approach(masterFrom, master_.target, master_.step * static_cast<float>(frames))
                                      : master_.target;
    sound_.now = sound_.target;
    musicLevel_.now = musicLevel_.target;
}

}  // namespace engine
