#pragma once
// The engine's sound service: game code plays sounds and music by name and never sees a
// sample, a mixer or a device. Sounds are registered as recipes (functions that make the
// clip) and made the first time a device that plays them needs them, so a headless run
// never spends time or memory on them. Music takes longer to make than a window takes to
// open, so it is made on a worker thread when a device that plays opens, and starts when
// it is ready (poll() once a frame collects it).
//
// Every start is recorded (name, frame, game time, where the output stood), whatever the
// device: tests assert on the record, and the window's tests compare it with what the disk
// driver wrote.
//
// The sound and music switches, a master volume and a mute act on the mixer at once; pause
// holds the device (the window is hidden) and starts no sound while held.

#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "platform/audio/AudioDevice.hpp"
#include "platform/audio/Mixer.hpp"
#include "platform/audio/SoundClip.hpp"

namespace engine {

class Log;
class Time;
class World;

/// How one sound plays.
struct SoundSettings {
    float volume = 1.0f;
    /// Playback rate: 2 an octave up, 0.5 an octave down.
    float pitch = 1.0f;
    /// Plays until stopped.
    bool loop = false;
};

/// One sound the game started.
struct SoundStart {
    std::string name;
    std::uint64_t frame = 0;
    /// Real seconds since the world began.
    double time = 0.0;
    float volume = 1.0f;
    float pitch = 1.0f;
    /// The device's playhead when it was started, in seconds of output (0 while silent).
    double outputSeconds = 0.0;
};

class Audio {
public:
    using Recipe = std::function<SoundClip()>;
    /// Starts kept in started(); older ones are dropped.
    static constexpr std::size_t startsKept = 1024;

    /// A service on `time` and `log` (both outliving it), on the silent device.
    Audio(const Time& time, Log& log);
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    /// The world's audio service, or nullptr.
    static Audio* of(const World& world);

    // --- sounds ----------------------------------------------------------------------------
    /// Registers (or replaces) the recipe of `name`.
    void addSound(std::string name, Recipe recipe);
    /// Registers a music track: made on a worker thread when an audible device opens.
    void addMusic(std::string name, Recipe recipe);
    bool hasSound(std::string_view name) const;
    /// Names of every registered sound, sorted.
    std::set<std::string> soundNames() const;
    /// Makes every clip not made yet, music included, waiting for it.
    void makeAll();
    /// Takes the music the worker has made and starts the music asked for once it is there.
    void poll();
    /// Memory of the clips made so far.
    std::size_t soundBytes() const;
    /// The clip of `name`, made on first use; nullptr for an unknown name.
    std::shared_ptr<const SoundClip> clip(std::string_view name);

    // --- playing ---------------------------------------------------------------------------
    /// Starts `name`; its voice, for loops to change or stop, or 0 when nothing started (an
    /// unknown name, logged once; the device held).
    VoiceId play(std::string_view name, SoundSettings settings = {});
    void change(VoiceId voice, float volume, float pitch);
    void stop(VoiceId voice);
    /// Cross-fades to the music `name` over `fadeSeconds`; the same music again changes nothing.
    void playMusic(std::string_view name, float fadeSeconds = 1.0f);
    void stopMusic(float fadeSeconds = 1.0f);
    /// The music asked for last (empty when stopped).
    const std::string& music() const { return music_; }
    /// The sound a clicked button makes (empty for none); buttonClicked() plays it.
    void setButtonSound(std::string name) { buttonSound_ = std::move(name); }
    void buttonClicked();

    // --- switches --------------------------------------------------------------------------
    void setSoundOn(bool on);
    bool soundOn() const { return soundOn_; }
    void setMusicOn(bool on);
    bool musicOn() const { return musicOn_; }
    /// 0 to 1, over everything.
    void setMasterVolume(float volume);
    float masterVolume() const { return master_; }
    /// Silences everything for this run without touching the switches.
    void setMuted(bool muted);
    bool muted() const { return muted_; }
    /// Holds the device and starts nothing while held (the window is hidden).
    void setPaused(bool paused);
    bool paused() const { return paused_; }
    /// Fades everything out while something else owns the speakers (a full-screen advert) and
    /// back in after; voices and music keep their place underneath, so nothing restarts.
    void setDucked(bool ducked);
    bool ducked() const { return ducked_; }
    /// Seconds the fade of setDucked takes.
    static constexpr float duckSeconds = 0.25f;

    // --- device ----------------------------------------------------------------------------
    /// The mixer a device renders from.
    std::shared_ptr<Mixer> mixer() const { return mixer_; }
    /// Plays through `device` from now on (nullptr: the silent one). An audible device gets
    /// every clip made first and hears the music asked for so far.
    void useDevice(std::unique_ptr<AudioDevice> device);
    const AudioDevice& device() const { return *device_; }

    // --- record ----------------------------------------------------------------------------
    const std::deque<SoundStart>& started() const { return started_; }
    void clearStarted() { started_.clear(); }

private:
    struct Entry {
        Recipe recipe;
        std::shared_ptr<const SoundClip> clip;
        bool music = false;
    };
    using Made = std::map<std::string, std::shared_ptr<const SoundClip>, std::less<>>;
    void record(std::string_view name, const SoundSettings& settings);
    /// Sends the volumes; the master one glides over `masterFade` seconds (0: one block).
    void applyVolumes(float masterFade = 0.0f);
    void makeMusicInBackground();
    /// Runs `make` on a thread of its own where the platform has threads, else when its result
    /// is first asked for (desktop/, web/).
    static std::future<Made> startMaking(std::function<Made()> make);
    /// Takes the worker's music; with `wait`, waits for it.
    void collectMusic(bool wait);
    void sendMusic();

    const Time& time_;
    Log& log_;
    std::shared_ptr<Mixer> mixer_;
    std::unique_ptr<AudioDevice> device_;
    std::map<std::string, Entry, std::less<>> sounds_;
    std::set<std::string, std::less<>> unknownLogged_;
    std::deque<SoundStart> started_;
    std::future<Made> musicMaking_;
    /// A poll has passed over the deferred making (collectMusic).
    bool musicPolled_ = false;
    std::string music_;
    /// The mixer plays music_ (it may still be being made).
    bool musicSent_ = false;
    float musicFadeIn_ = 1.0f;
    std::string buttonSound_;
    VoiceId silentVoices_ = 0;
    float master_ = 1.0f;
    bool soundOn_ = true;
    bool musicOn_ = true;
    bool muted_ = false;
    bool paused_ = false;
    bool ducked_ = false;
};

}  // namespace engine
