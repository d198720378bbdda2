#pragma once
// The sound card through SDL2's audio callback: SDL's audio thread asks for a block and the
// mixer renders it. Opened by the window side only, so headless runs never initialise SDL's
// audio. The driver is SDL's choice (SDL_AUDIODRIVER picks one: "disk" writes the output to
// SDL_DISKAUDIOFILE, which is how tests hear it). No SDL type appears here.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/AudioDevice.hpp"

namespace engine {

class Mixer;

struct SdlAudioSettings {
    int sampleRate = 48000;
    /// Frames per block: the longest a started sound waits for the device (512 at 48 kHz is
    /// 10.7 ms) against how often SDL's thread must wake.
    int blockFrames = 512;
};

class SdlAudioDevice final : public AudioDevice {
public:
    /// Opens the default output with `mixer` rendering into it, started; nullptr with the
    /// reason in `error` when there is no sound device.
    static std::unique_ptr<SdlAudioDevice> open(std::shared_ptr<Mixer> mixer, const SdlAudioSettings& settings,
                                                std::string& error);
    /// Closes the device (its thread ends before the mixer can go) and SDL's audio.
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    bool audible() const override { return true; }
    void setPaused(bool paused) override;
    std::string name() const override { return driver_; }
    /// Frames in each block the driver asks for.
    int blockFrames() const { return blockFrames_; }

private:
    SdlAudioDevice(std::shared_ptr<Mixer> mixer, std::uint32_t id, std::string driver, int blockFrames);
    static void fill(void* self, std::uint8_t* stream, int bytes);

    std::shared_ptr<Mixer> mixer_;
    std::uint32_t id_;
    std::string driver_;
    int blockFrames_;
};

}  // namespace engine
