#pragma once
// The device of headless runs and tests: plays nothing and mixes nothing. What the game
// started is still recorded by Audio (Audio::started()), so tests can assert on it.

#include "platform/audio/AudioDevice.hpp"

namespace engine {

class SilentAudioDevice final : public AudioDevice {
public:
    bool audible() const override { return false; }
    void setPaused(bool) override {}
    std::string name() const override { return "silent"; }
};

}  // namespace engine
