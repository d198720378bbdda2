#pragma once
// Input state as the game reads it each frame: the primary pointer went down / went up / is
// held, its position, and the back key held. The window (or a test, or a replay) feeds raw
// events; beginFrame() turns what arrived since the last frame into this frame's state.

#include <glm/vec2.hpp>

namespace engine {

class Input {
public:
    /// The pointer went down during this frame.
    bool pointerDown() const { return down_; }
    /// The pointer went up during this frame.
    bool pointerUp() const { return up_; }
    /// The pointer is held at the end of this frame's input.
    bool pointerHeld() const { return held_; }
    /// The back key is held.
    bool backHeld() const { return back_; }
    /// Last known pointer position in window pixels (origin top-left).
    glm::vec2 pointerPosition() const { return position_; }

    /// Raw event: the pointer was pressed (at `position`).
    void pressPointer(glm::vec2 position);
    void pressPointer() { pressPointer(position_); }
    /// Raw event: the pointer was released.
    void releasePointer(glm::vec2 position);
    void releasePointer() { releasePointer(position_); }
    /// Raw event: the pointer moved.
    void movePointer(glm::vec2 position) { position_ = position; }
    /// Convenience for tests and scripted play: press or release so the pointer ends up held or not.
    void setPointerHeld(bool held);
    /// Raw state: the back key is held or not.
    void setBackHeld(bool held) { back_ = held; }

    /// Computes this frame's edges from the raw events since the last frame. World only.
    void beginFrame();

private:
    bool rawHeld_ = false;
    bool pressed_ = false;
    bool released_ = false;
    bool down_ = false;
    bool up_ = false;
    bool held_ = false;
    bool back_ = false;
    glm::vec2 position_{0.0f};
};

}  // namespace engine
