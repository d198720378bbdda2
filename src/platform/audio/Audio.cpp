/*
 * Turns named recipes into clips and feeds them to the mixer that the device renders from. Sounds
 * are made by clip() on the calling thread; music normally comes from a background batch that
 * collectMusic() merges into the same table. music_ holds the track asked for and musicSent_
 * whether the mixer has it, so playMusic(), useDevice() and poll() can each try sendMusic() until
 * it succeeds. A track still being made therefore starts only if poll() keeps being called. The
 * switches, mute and ducking meet in applyVolumes().
 */
#include "platform/audio/Audio.hpp"

#include <algorithm>

#include "platform/audio/SilentAudioDevice.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Time.hpp"
#include "platform/core/World.hpp"

namespace engine {

Audio::Audio(const Time& time, Log& log)
    : time_(time), log_(log), mixer_(std::make_shared<Mixer>()), device_(std::make_unique<SilentAudioDevice>()) {}

Audio::~Audio() {
    // The device's thread reads the mixer: it stops before anything else goes.
    device_.reset();
    if (musicMaking_.valid()) musicMaking_.wait();
}

Audio* Audio::of(const World& world) { return world.service<Audio>(); }

// Registering a name again drops its made clip along with the old recipe.
void Audio::addSound(std::string name, Recipe recipe) { sounds_[std::move(name)] = Entry{std::move(recipe), nullptr}; }

void Audio::addMusic(std::string name, Recipe recipe) {
    sounds_[std::move(name)] = Entry{std::move(recipe), nullptr, true};
}

bool Audio::hasSound(std::string_view name) const { return sounds_.find(name) != sounds_.end(); }

std::set<std::string> Audio::soundNames() const {
    std::set<std::string> names;
    for (const auto& [name, entry] : sounds_) names.insert(name);
    return names;
}

std::shared_ptr<const SoundClip> Audio::clip(std::string_view name) {
    const auto it = sounds_.find(name);
    if (it == sounds_.end()) return nullptr;
    // Waits for the running batch instead of making the same track twice. Merging only fills
    // existing entries, so the iterator stays valid.
    if (!it->second.clip && it->second.music && musicMaking_.valid()) collectMusic(true);
    Entry& e = it->second;
    if (!e.clip && e.recipe) e.clip = std::make_shared<const SoundClip>(e.recipe());
    return e.clip;
}

void Audio::makeAll() {
    for (const auto& [name, entry] : sounds_) clip(name);
}

void Audio::makeMusicInBackground() {
    // One batch at a time: the future stays valid until collectMusic() takes its result.
    if (musicMaking_.valid()) return;
    std::vector<std::pair<std::string, Recipe>> work;
    for (const auto& [name, entry] : sounds_) {
        if (entry.music && !entry.clip) work.emplace_back(name, entry.recipe);
    }
    if (work.empty()) return;
    musicPolled_ = false;
    // The recipes are copies: the worker touches nothing of this object.
    auto make = [work = std::move(work)] {
        Made made;
        for (const auto& [name, recipe] : work) made[name] = std::make_shared<const SoundClip>(recipe());
        return made;
    };
    musicMaking_ = startMaking(std::move(make));
}

void Audio::collectMusic(bool wait) {
    if (!musicMaking_.valid()) return;
    if (!wait) {
        const std::future_status status = musicMaking_.wait_for(std::chrono::seconds(0));
        if (status == std::future_status::timeout) return;
        // A deferred making (no threads) runs in get(), at the second poll: the first is the
        // first frame's, which a page would show some 50 ms later for it, and a page can't
        // sound before the player's first tap anyway.
        if (status == std::future_status::deferred && !musicPolled_) {
            musicPolled_ = true;
            return;
        }
    }
    // get() waits if the batch is unfinished and leaves the future invalid, which lets a later
    // batch start.
    for (auto& [name, made] : musicMaking_.get()) {
        const auto it = sounds_.find(name);
        if (it != sounds_.end() && !it->second.clip) it->second.clip = std::move(made);
    }
}

void Audio::poll() {
    collectMusic(false);
    if (!musicSent_) sendMusic();
}

void Audio::sendMusic() {
    // On a silent device the track stays unsent, and useDevice() tries again.
    if (music_.empty() || !device_->audible()) return;
    const auto it = sounds_.find(music_);
    if (it == sounds_.end()) return;
    // Music still being made starts at a later poll.
    if (!it->second.clip && it->second.music && musicMaking_.valid()) return;
    mixer_->playMusic(clip(music_), musicFadeIn_);
    musicSent_ = true;
}

std::size_t Audio::soundBytes() const {
    std::size_t bytes = 0;
    for (const auto& [name, entry] : sounds_) {
        if (entry.clip) bytes += entry.clip->bytes();
    }
    return bytes;
}

void Audio::record(std::string_view name, const SoundSettings& settings) {
    started_.push_back(SoundStart{.name = std::string(name), .frame = time_.frameCount(), .time = time_.unscaledTime(),
                                  .volume = settings.volume, .pitch = settings.pitch,
                                  .outputSeconds = device_->audible() ? mixer_->playheadSeconds() : 0.0});
    // Each call adds one start, so dropping one is enough: the 1025th pushes out the oldest.
    if (started_.size() > startsKept) started_.pop_front();
}

VoiceId Audio::play(std::string_view name, SoundSettings settings) {
    if (!hasSound(name)) {
        if (unknownLogged_.insert(std::string(name)).second) log_.error("no sound named " + std::string(name));
        return 0;
    }
    // Comes before record(), so a start refused while held leaves no trace in the record.
    if (paused_) return 0;
    record(name, settings);
    if (!device_->audible()) {
        // Nothing is mixed, but callers still get a voice to change and stop.
        if (++silentVoices_ == 0) silentVoices_ = 1;
        return silentVoices_;
    }
    return mixer_->play(clip(name), VoiceSettings{.volume = settings.volume, .pitch = settings.pitch, .loop = settings.loop});
}

void Audio::change(VoiceId voice, float volume, float pitch) {
    // Voices handed out while silent are numbered here, not by the mixer, so they are not passed
    // to it.
    if (device_->audible()) mixer_->change(voice, volume, pitch);
}

void Audio::stop(VoiceId voice) {
    if (device_->audible()) mixer_->stop(voice);
}

void Audio::playMusic(std::string_view name, float fadeSeconds) {
    // Compares with the track asked for, even if it is not sounding yet, so repeated calls don't
    // restart the fade.
    if (music_ == name) return;
    if (!hasSound(name)) {
        if (unknownLogged_.insert(std::string(name)).second) log_.error("no music named " + std::string(name));
        return;
    }
    music_ = std::string(name);
    musicFadeIn_ = fadeSeconds;
    musicSent_ = false;
    record(name, {});
    sendMusic();
}

void Audio::stopMusic(float fadeSeconds) {
    if (music_.empty()) return;
    // With the name cleared, sendMusic() returns early, so a track still being made won't start
    // once it is ready.
    music_.clear();
    musicSent_ = false;
    if (device_->audible()) mixer_->stopMusic(fadeSeconds);
}

void Audio::buttonClicked() {
    if (!buttonSound_.empty()) play(buttonSound_);
}

void Audio::applyVolumes(float masterFade) {
    // master_ itself is untouched: at 0.8, ducking sends 0, and its end sends 0.8 again unless
    // muted.
    mixer_->setMasterVolume(muted_ || ducked_ ? 0.0f : master_, masterFade);
    mixer_->setSoundVolume(soundOn_ ? 1.0f : 0.0f);
    mixer_->setMusicVolume(musicOn_ ? 1.0f : 0.0f);
}

void Audio::setSoundOn(bool on) {
    soundOn_ = on;
    // Voices keep running under a closed bus, so a loop (the run) is there when it opens.
    applyVolumes();
}

void Audio::setMusicOn(bool on) {
    musicOn_ = on;
    applyVolumes();
}

void Audio::setMasterVolume(float volume) {
    master_ = std::clamp(volume, 0.0f, 1.0f);
    applyVolumes();
}

void Audio::setMuted(bool muted) {
    muted_ = muted;
    applyVolumes();
}

void Audio::setDucked(bool ducked) {
    // A repeated call must not send the volumes again.
    if (ducked == ducked_) return;
    ducked_ = ducked;
    applyVolumes(duckSeconds);
}

void Audio::setPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    device_->setPaused(paused);
}

void Audio::useDevice(std::unique_ptr<AudioDevice> device) {
    // The old device's thread reads the mixer, so it ends before the new device takes its place.
    device_.reset();
    device_ = device ? std::move(device) : std::make_unique<SilentAudioDevice>();
    if (!device_->audible()) return;
    // Begun before the loop so that, with threads, music is made alongside the other sounds. The
    // loop skips music because clip() would wait for it.
    makeMusicInBackground();
    for (const auto& [name, entry] : sounds_) {
        if (!entry.music) clip(name);
    }
    applyVolumes();
    // The track asked for earlier has to be sent again, now that a device can play it.
    musicSent_ = false;
    sendMusic();
    // setPaused() ignores an unchanged value, so a new device learns of an existing hold only
    // here.
    device_->setPaused(paused_);
}

}  // namespace engine
