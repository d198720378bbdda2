/*
 * Plays a mixer's output through an SDL audio device. Opening builds the object first, hands SDL
 * its address for the callback, copies back what the device settled on, and only then unpauses it.
 * From that point SDL's own thread pulls blocks through the callback into the shared mixer, until
 * the destructor closes the device.
 */
#include "platform/audio/sdl/SdlAudioDevice.hpp"

#include <SDL.h>

#include "platform/audio/Mixer.hpp"

namespace engine {

SdlAudioDevice::SdlAudioDevice(std::shared_ptr<Mixer> mixer, std::uint32_t id, std::string driver, int blockFrames)
    : mixer_(std::move(mixer)), id_(id), driver_(std::move(driver)), blockFrames_(blockFrames) {}

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::open(std::shared_ptr<Mixer> mixer, const SdlAudioSettings& settings,
                                                     std::string& error) {
    if (!mixer) {
        error = "no mixer";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // The object exists before the device so the callback has somewhere to point; SDL calls it
    // only once the device is unpaused below.
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice(std::move(mixer), 0, "", settings.blockFrames));
    // The empty initialiser zeroes the fields not set below.
    SDL_AudioSpec want{};
    want.freq = settings.sampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = static_cast<Uint16>(settings.blockFrames);
    want.callback = &SdlAudioDevice::fill;
    // The raw pointer stays good when the unique_ptr is returned, because moving it does not move
    // the object.
    want.userdata = device.get();
    SDL_AudioSpec have{};
    // SDL converts our mono 16-bit stream to whatever the card takes; the block size may change.
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (id == 0) {
        // The message is copied before the subsystem is shut down. That shutdown has to happen
        // here, since the object still has id 0 and its destructor will skip it.
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    device->id_ = id;
    const char* driver = SDL_GetCurrentAudioDriver();
    device->driver_ = driver != nullptr ? driver : "unknown";
    // The device may have picked another block size than the one asked for, so the granted one is
    // kept.
    device->blockFrames_ = have.samples;
    SDL_PauseAudioDevice(id, 0);
    return device;
}

SdlAudioDevice::~SdlAudioDevice() {
    if (id_ == 0) return;
    // Closing stops the callback before mixer_ is released, as members are destroyed after this
    // body.
    SDL_CloseAudioDevice(id_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::setPaused(bool paused) {
    if (id_ != 0) SDL_PauseAudioDevice(id_, paused ? 1 : 0);
}

void SdlAudioDevice::fill(void* self, std::uint8_t* stream, int bytes) {
    auto* device = static_cast<SdlAudioDevice*>(self);
    // SDL counts bytes and the mixer counts samples: a 512-frame mono block arrives as 1024 bytes
    // and renders 512 samples.
    device->mixer_->render(reinterpret_cast<std::int16_t*>(stream), bytes / static_cast<int>(sizeof(std::int16_t)));
}

}  // namespace engine
