#pragma once
// The software mixer: sound effects (each a voice with its own volume and pitch, one-shot or
// looping), one music track that loops and cross-fades into the next, and volumes for the
// sounds, the music and everything. The game thread sends it commands; the audio thread
// calls render() for each block the device wants. Commands wait in a short queue that
// render() takes at the start of a block, so a sound started in a frame is in the next block
// the device receives; the lock is held only to swap the queue, never while mixing.
//
// Pitch is playback rate (2 is an octave up), read with linear interpolation. Volume and
// pitch changes and stops glide over a few milliseconds, so nothing clicks.

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/SoundClip.hpp"

namespace engine {

/// A playing sound; 0 is none.
using VoiceId = std::uint32_t;

struct VoiceSettings {
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
};

/// How long commands waited for the device: from the call on the game thread to the start
/// of the block that carried them.
struct MixerStats {
    std::uint64_t started = 0;       ///< sounds started (play commands taken)
    double maxLatency = 0.0;         ///< seconds
    double meanLatency = 0.0;        ///< seconds
    std::uint64_t framesRendered = 0;
    int blockFrames = 0;             ///< frames in the last block
};

class Mixer {
public:
    using Clock = std::chrono::steady_clock;
    /// Voices that can sound at once; a new sound past that takes the oldest one-shot's place.
    static constexpr int maxVoices = 32;

    explicit Mixer(int sampleRate = 48000);

    // --- game thread -----------------------------------------------------------------------
    /// Starts `clip` (kept alive while it plays); returns its voice.
    VoiceId play(std::shared_ptr<const SoundClip> clip, VoiceSettings settings);
    /// Changes a playing voice's volume and pitch (ignored once it has ended).
    void change(VoiceId voice, float volume, float pitch);
    /// Fades a voice out quickly and frees it.
    void stop(VoiceId voice);
    /// Makes `clip` the music, fading it in over `fadeSeconds` while the track before fades
    /// out; the same clip again only sets its volume.
    void playMusic(std::shared_ptr<const SoundClip> clip, float fadeSeconds, float volume = 1.0f);
    void stopMusic(float fadeSeconds);
    /// Everything's volume, gliding there over `fadeSeconds` (0: over the next block).
    void setMasterVolume(float volume, float fadeSeconds = 0.0f);
    void setSoundVolume(float volume);
    void setMusicVolume(float volume);
    /// Stops every sound effect at once (not the music).
    void stopSounds();

    // --- audio thread ----------------------------------------------------------------------
    /// Mixes the next `frames` mono samples into `out`.
    void render(std::int16_t* out, int frames);

    // --- any thread ------------------------------------------------------------------------
    MixerStats stats() const;
    /// Where the output is now, in seconds of samples: the frames rendered so far plus the
    /// real time since the last block began, at most one block ahead. A sound started now is
    /// heard at or after this point of the output.
    double playheadSeconds() const;
    int sampleRate() const { return rate_; }

private:
    enum class Kind { Play, Change, Stop, Music, StopMusic, Master, SoundVolume, MusicVolume, StopSounds };
    struct Command {
        Kind kind = Kind::Play;
        VoiceId id = 0;
        std::shared_ptr<const SoundClip> clip;
        VoiceSettings settings;
        float value = 0.0f;
        float fadeSeconds = 0.0f;
        Clock::time_point posted;
    };
    struct Voice {
        VoiceId id = 0;
        std::shared_ptr<const SoundClip> clip;
        double position = 0.0;
        float gain = 0.0f;
        float target = 0.0f;
        float pitch = 1.0f;
        bool loop = false;
        bool ending = false;
        std::uint64_t order = 0;
    };
    struct Track {
        std::shared_ptr<const SoundClip> clip;
        double position = 0.0;
        float gain = 0.0f;
        float target = 0.0f;
        float step = 0.0f;  ///< gain change per sample
        bool looped = false;  ///< a pass has been played
    };
    /// A volume that glides to its target over one block, or by `step` a sample when set.
    struct Level {
        float now = 1.0f;
        float target = 1.0f;
        float step = 0.0f;
    };

    static Command command(Kind kind, VoiceId id = 0, float value = 0.0f);
    void post(Command command);
    void apply(const Command& command, Clock::time_point blockStart);
    void startVoice(const Command& command);
    Voice* find(VoiceId id);
    void startMusic(const Command& command);
    void mixVoice(Voice& voice, float* mix, int frames);
    void mixTrack(Track& track, float* mix, int frames);

    const int rate_;
    const float glidePerSample_;

    mutable std::mutex mutex_;
    std::vector<Command> pending_;   // guarded by mutex_
    VoiceId nextId_ = 1;             // guarded by mutex_
    MixerStats stats_;               // guarded by mutex_
    double latencySum_ = 0.0;        // guarded by mutex_
    Clock::time_point lastBlock_{};  // guarded by mutex_

    // Audio thread only.
    std::vector<Command> taken_;
    std::array<Voice, maxVoices> voices_{};
    std::uint64_t voiceOrder_ = 0;
    Track music_;
    Track fading_;
    Level master_, sound_, musicLevel_;
    std::vector<float> mix_;
    std::vector<float> musicMix_;
    std::vector<float> trackGains_;
};

}  // namespace engine
