#include "platform/core/Input.hpp"

namespace engine {

void Input::push(std::deque<bool>& pending, bool held) {
    pending.push_back(held);
    // Changes alternate, so dropping the oldest pair keeps the rest in step with the raw state.
    while (pending.size() > maxPending) {
        pending.pop_front();
        pending.pop_front();
    }
}

bool Input::takeOne(std::deque<bool>& pending, bool& state) {
    if (pending.empty()) return false;
    state = pending.front();
    pending.pop_front();
    return true;
}

void Input::pressPointer(glm::vec2 position) {
    position_ = position;
    scripted_ = false;
    if (rawHeld_) return;
    rawHeld_ = true;
    push(pointerPending_, true);
}

void Input::releasePointer(glm::vec2 position) {
    position_ = position;
    scripted_ = false;
    if (!rawHeld_) return;
    rawHeld_ = false;
    push(pointerPending_, false);
}

void Input::setPointerHeld(bool held) {
    // Scripted play (replays, the autoplayer, tests, a window's scripted holds) sets each frame
    // as it was recorded: the edges since the last frame, both in one frame if both happened,
    // exactly as replay files written so far expect. The edges count from the state the game
    // last saw (or this script set since), not from the raw state: a window syncs its own,
    // unheld pointer before every frame, and measured from that each scripted held frame would
    // be a fresh press and each scripted release would vanish. Changes the window queued are
    // dropped.
    pointerPending_.clear();
    scripted_ = true;
    const bool before = scriptedPress_ || scriptedRelease_ ? scriptedHeld_ : held_;
    if (held != before) (held ? scriptedPress_ : scriptedRelease_) = true;
    scriptedHeld_ = held;
    rawHeld_ = held;
}

void Input::pressMenuKey(MenuKey key) {
    if (key == MenuKey::None || menuPending_.size() >= maxPending) return;
    menuPending_.push_back(key);
}

void Input::setBackHeld(bool held) {
    if (held == backRaw_) return;
    backRaw_ = held;
    push(backPending_, held);
}

void Input::sceneChanged() {
    backLatched_ = back_ || backRaw_;
    // Scripted play sets every frame as it was recorded, a hold from a scene's first frame
    // included, so only a player's own press is kept from the new scene.
    pointerLatched_ = !scripted_ && (held_ || rawHeld_);
    // Menu keys pressed for the last screen are not this one's.
    menuPending_.clear();
}

void Input::beginFrame() {
    // One change per frame: a press and a release between two frames are a press now and a
    // release on the next frame.
    const bool wasHeld = held_;
    down_ = false;
    up_ = false;
    if (scriptedPress_ || scriptedRelease_) {
        down_ = scriptedPress_;
        up_ = scriptedRelease_;
        held_ = scriptedHeld_;
        scriptedPress_ = scriptedRelease_ = false;
    } else if (takeOne(pointerPending_, held_)) {
        down_ = held_ && !wasHeld;
        up_ = !held_ && wasHeld;
    }
    // The press the last scene saw ends here unseen; the next one is this scene's.
    if (pointerLatched_ && !held_) {
        pointerLatched_ = false;
        up_ = false;
    }
    menuKey_ = MenuKey::None;
    if (!menuPending_.empty()) {
        menuKey_ = menuPending_.front();
        menuPending_.pop_front();
    }
    takeOne(backPending_, back_);
    if (backLatched_ && !back_) backLatched_ = false;
    focusLost_ = focusLostPending_;
    focusLostPending_ = false;
}

}  // namespace engine
