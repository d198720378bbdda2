#pragma once
// The game's sound: the world's audio service with every effect and both music loops
// registered, the sound and music switches the player keeps in the store, and the music
// that follows the scene ("level" in levels, "home" on the other screens). Game code plays a
// sound with one call, GameAudio::play(sounds::hit); without a world or audio it does nothing.

#include <memory>
#include <string_view>

#include "platform/audio/Mixer.hpp"
#include "sound/SoundName.hpp"

namespace engine {
class Audio;
class World;
}  // namespace engine

namespace quorbel {

class GamePreferences;

class GameAudio {
public:
    /// Seconds one music loop takes to cross-fade into the next.
    static constexpr float musicFade = 1.2f;

    /// Provides the world's audio service (on the silent device) and this object, applies
    /// the stored switches (kept by `preferences`, the world's) and, with `muted`, silences this run.
    static void install(engine::World& world, std::shared_ptr<GamePreferences> preferences, bool muted);
    /// Registers every effect and both music loops with `audio`.
    static void registerSounds(engine::Audio& audio);
    /// This world's game audio, or nullptr.
    static GameAudio* of(const engine::World& world);

    /// Plays `name` in the current world; its voice (0 when nothing started).
    static engine::VoiceId play(SoundName name, float pitch = 1.0f, float volume = 1.0f);
    /// The music a scene plays under it.
    static std::string_view musicFor(std::string_view scene);

    GameAudio(engine::Audio& audio, std::shared_ptr<GamePreferences> preferences);

    bool soundOn() const;
    bool musicOn() const;
    /// Flips a switch: heard at once, stored at once.
    void setSoundOn(bool on);
    void setMusicOn(bool on);
    void toggleSound() { setSoundOn(!soundOn()); }
    void toggleMusic() { setMusicOn(!musicOn()); }

private:
    engine::Audio& audio_;
    std::shared_ptr<GamePreferences> preferences_;
};

}  // namespace quorbel
