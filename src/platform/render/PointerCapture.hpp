#pragma once
// Something the window puts over the game that can take the pointer from it (an ad shown on
// top of everything). The window asks it about every press: a press it takes, and that
// press's moves and release, never reach the game's input or its buttons. While it covers
// the whole window it takes every press, and a press the game was holding is let go.

#include <glm/vec2.hpp>

namespace engine {

class PointerCapture {
public:
    virtual ~PointerCapture() = default;

    /// Whether it covers the whole window now, taking every press.
    virtual bool capturesAll() const = 0;
    /// Whether a press at `windowPoint` (window pixels, y down) in a window of `windowSize` is its own.
    virtual bool takesPress(glm::vec2 windowPoint, glm::vec2 windowSize) const = 0;
    /// A press it took went down there.
    virtual void press(glm::vec2 windowPoint, glm::vec2 windowSize) = 0;
    /// The press it took went up there.
    virtual void release(glm::vec2 windowPoint, glm::vec2 windowSize) = 0;
};

}  // namespace engine
