#pragma once
// A screen that opens out of a colour instead of cutting in, or closes into it before the
// scene changes: the UIImage on this object (a canvas over everything) starts in `color` and
// fades to nothing over `seconds` of real time, then the object switches itself off; or, when
// closing, starts clear, darkens to `color` and stays, taking every tap from the screen it
// covers. Real time, so a paused game or a level's time scale neither stops nor stretches it.

#include <functional>
#include <string>

#include "platform/core/Behaviour.hpp"
#include "platform/core/Color.hpp"

namespace engine {

class ScreenFade : public Behaviour {
public:
    Color color{0.0f, 0.0f, 0.0f, 1.0f};
    float seconds = 0.3f;
    /// Into the colour instead of out of it.
    bool closing = false;
    /// Run once, on the frame the fade has run its seconds.
    std::function<void()> done;

    /// A root object in `world`: a canvas at `sortOrder` covered by this fade's image, already
    /// in the colour it starts with (and, closing, taking taps from its first instant).
    static ScreenFade& overScreen(World& world, const std::string& name, int sortOrder, bool closing);

    void update() override;

private:
    float elapsed_ = 0.0f;
};

}  // namespace engine
