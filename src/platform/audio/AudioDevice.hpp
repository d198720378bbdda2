#pragma once
// Where the mixer's output goes. The engine knows devices only through this interface: the
// silent one every world starts with (headless runs, tests, a machine without sound), and the
// SDL one the window side opens, so a program that never opens a window never loads an audio
// library.

#include <string>

namespace engine {

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    /// Whether what the mixer renders is played; a device that plays nothing mixes nothing,
    /// so its sounds need not even be made.
    virtual bool audible() const = 0;
    /// Holds the output (the window is hidden) or lets it run again.
    virtual void setPaused(bool paused) = 0;
    /// The driver's name, for logs ("silent", "pulseaudio", "disk"...).
    virtual std::string name() const = 0;
};

}  // namespace engine
