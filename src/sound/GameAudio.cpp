#include "sound/GameAudio.hpp"

#include "platform/ads/AdMediation.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/core/World.hpp"
#include "services/GamePreferences.hpp"
#include "services/GameScenes.hpp"
#include "services/PreferenceKeys.hpp"
#include "sound/GameMusic.hpp"
#include "sound/GameSounds.hpp"

namespace quorbel {

namespace {

/// A switch as stored; a missing one is on, and reading it writes nothing, so a player who
/// never touches the switches leaves no trace in the store.
bool stored(const GamePreferences& preferences, const BoolKey& key) {
    return preferences.stored(key).value_or(true);
}

}  // namespace

GameAudio::GameAudio(engine::Audio& audio, std::shared_ptr<GamePreferences> preferences)
    : audio_(audio), preferences_(std::move(preferences)) {
    audio_.setSoundOn(stored(*preferences_, keys::soundOn));
    audio_.setMusicOn(stored(*preferences_, keys::musicOn));
}

void GameAudio::registerSounds(engine::Audio& audio) {
    GameSounds::registerAll(audio);
    GameMusic::registerAll(audio);
}

void GameAudio::install(engine::World& world, std::shared_ptr<GamePreferences> preferences, bool muted) {
    auto audio = std::make_shared<engine::Audio>(world.time(), world.log());
    registerSounds(*audio);
    audio->setButtonSound(sounds::tap);
    audio->setMuted(muted);
    world.provide(audio);
    world.provide(std::make_shared<GameAudio>(*audio, std::move(preferences)));
    // The music follows the scene: checked at the start of each frame, so a new scene's
    // music fades in on its first frame. An advert that fills the screen has the speakers to
    // itself: the game fades out under it and back in once it closes.
    world.addPoller([&world] {
        engine::Audio* a = engine::Audio::of(world);
        if (a == nullptr) return;
        a->playMusic(musicFor(world.sceneName()), musicFade);
        const engine::AdMediation* ads = world.service<engine::AdMediation>();
        a->setDucked(ads != nullptr && ads->fullScreenShown());
    });
}

GameAudio* GameAudio::of(const engine::World& world) { return world.service<GameAudio>(); }

engine::VoiceId GameAudio::play(SoundName name, float pitch, float volume) {
    const engine::World* world = engine::World::current();
    engine::Audio* audio = world != nullptr ? engine::Audio::of(*world) : nullptr;
    return audio != nullptr ? audio->play(name, {.volume = volume, .pitch = pitch}) : 0;
}

std::string_view GameAudio::musicFor(std::string_view scene) {
    if (const std::optional<int> level = GameScenes::levelNumber(scene)) return GameMusic::levelTrackFor(*level);
    return scene.rfind(GameScenes::levelPrefix, 0) == 0 ? GameMusic::levelTrackFor(0) : sounds::homeMusic;
}

bool GameAudio::soundOn() const { return audio_.soundOn(); }
bool GameAudio::musicOn() const { return audio_.musicOn(); }

void GameAudio::setSoundOn(bool on) {
    audio_.setSoundOn(on);
    preferences_->set(keys::soundOn, on);
}

void GameAudio::setMusicOn(bool on) {
    audio_.setMusicOn(on);
    preferences_->set(keys::musicOn, on);
}

}  // namespace quorbel
