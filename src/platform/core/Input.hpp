#pragma once
// Input state as the game reads it each frame: the primary pointer went down / went up / is
// held, its position, the back key held, and whether the window lost the player's attention.
// The window (or a test, or a replay) feeds raw events; beginFrame() turns what arrived since
// the last frame into this frame's state.
//
// Every press is seen: a press and its release that arrive between two frames (a touchpad tap,
// a quick key tap) give the press this frame and the release the next, so a game that reads
// one edge per frame never misses either. The back key works the same way, and a back key
// still held when the scene changes, or whose press was used (consumeBack), counts as released
// until it is let go, so one press acts once. The pointer too: a press that began in the last
// scene (the tap that chose Restart, a finger still down) is neither a press nor a hold in the
// new one; only a press made there counts. Scripted play (setPointerHeld: replays, the
// autoplayer) is taken frame by frame as it was recorded, across scene changes too.

#include <cstddef>
#include <deque>

#include <glm/vec2.hpp>

namespace engine {

/// A key that works a menu from the keyboard or a controller: moves the focus among the
/// buttons, or chooses the focused one.
enum class MenuKey { None, Up, Down, Left, Right, Next, Previous, Choose };

class Input {
public:
    /// The pointer went down during this frame.
    bool pointerDown() const { return down_ && !pointerLatched_; }
    /// The pointer went up during this frame.
    bool pointerUp() const { return up_ && !pointerLatched_; }
    /// The pointer is held at the end of this frame's input.
    bool pointerHeld() const { return held_ && !pointerLatched_; }
    /// The back key is held.
    bool backHeld() const { return back_ && !backLatched_; }
    /// The window lost focus or was hidden since the last frame (pause what is running).
    bool focusLost() const { return focusLost_; }
    /// Last known pointer position in window pixels (origin top-left).
    glm::vec2 pointerPosition() const { return position_; }
    /// The menu key pressed this frame (one a frame, in the order they came), or None.
    MenuKey menuKey() const { return menuKey_; }
    /// The size of the screen the UI is laid out on, in window pixels.
    glm::vec2 screenSize() const { return screenSize_; }

    /// Raw event: the pointer was pressed (at `position`). A press while held is ignored.
    void pressPointer(glm::vec2 position);
    void pressPointer() { pressPointer(position_); }
    /// Raw event: the pointer was released. A release while not held is ignored.
    void releasePointer(glm::vec2 position);
    void releasePointer() { releasePointer(position_); }
    /// Raw event: the pointer moved.
    void movePointer(glm::vec2 position) { position_ = position; }
    /// For tests and scripted play: the pointer is held (or not) in the next frame, with the
    /// edges from what the last frame saw all in that frame (as replays are recorded); changes
    /// the window queued before are dropped.
    void setPointerHeld(bool held);
    /// Raw event: the back key went down or up.
    void setBackHeld(bool held);
    /// The back key's press was used (it closed a panel): it reads as released until it is let
    /// go, as over a scene change, so the same hold does not act again on what lies beneath.
    void consumeBack() { backLatched_ = backLatched_ || back_; }
    /// Raw event: the window lost focus or was hidden.
    void loseFocus() { focusLostPending_ = true; }
    /// Raw event: a menu key went down.
    void pressMenuKey(MenuKey key);
    /// The window's size in window pixels, as the UI is laid out on it.
    void setScreenSize(glm::vec2 size) { screenSize_ = size; }

    /// Computes this frame's edges from the raw events since the last frame. World only.
    void beginFrame();
    /// The scene changed: a back key or pointer held now acts again only after it is let go.
    /// World only.
    void sceneChanged();

    /// Raw changes kept for later frames at most (a long stall is not replayed for seconds).
    static constexpr std::size_t maxPending = 8;

private:
    /// Takes the oldest change of `pending` into `state`; true when there was one.
    static bool takeOne(std::deque<bool>& pending, bool& state);
    static void push(std::deque<bool>& pending, bool held);

    bool rawHeld_ = false;
    std::deque<bool> pointerPending_;
    bool scriptedHeld_ = false;
    bool scriptedPress_ = false;
    bool scriptedRelease_ = false;
    bool down_ = false;
    bool up_ = false;
    bool held_ = false;
    bool backRaw_ = false;
    std::deque<bool> backPending_;
    bool back_ = false;
    bool backLatched_ = false;
    bool focusLostPending_ = false;
    bool focusLost_ = false;
    bool pointerLatched_ = false;
    /// The pointer's state was last set by setPointerHeld.
    bool scripted_ = false;
    std::deque<MenuKey> menuPending_;
    MenuKey menuKey_ = MenuKey::None;
    glm::vec2 screenSize_{1080.0f, 1920.0f};
    glm::vec2 position_{0.0f};
};

}  // namespace engine
