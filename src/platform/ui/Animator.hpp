#pragma once
// A small state machine that times a UI object's animations. Each state lasts a number of
// seconds (scaled game time, or real time with useUnscaledTime, so a pause menu animates
// while the game is stopped); when the time is up the state's end event is sent as a message
// to the object (sendMessage) and the next state, if any, begins. Triggers switch to a state
// by a trigger-to-state table. The renderer reads currentState() and normalizedTime() to
// draw scale or fade; nothing is drawn here.
//
// Timing: a state entered during frame N (or between frames N and N+1) counts time from frame
// N+1 on, whichever phase entered it, so a 1 s state ends on the 60th frame after at 1/60 s.
// Time left over past a state's end carries into the next state.
//
// Every time the animator starts (its object becomes active, or it is enabled) it restarts
// its default state. Triggers set while it is stopped, or by a component of the same object
// that is activated before it, are kept and applied right after that restart, so a panel that
// sets its trigger when shown plays the triggered state whatever the component order.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.hpp"
#include "platform/ui/AnimatorState.hpp"

namespace engine {

class Animator : public Cloneable<Animator, Behaviour> {
public:
    Animator() = default;
    /// Copies the states, triggers and settings; the copy starts afresh when it starts.
    Animator(const Animator& other);

    /// Counts real time instead of scaled game time.
    bool useUnscaledTime = false;

    /// Adds a state, or replaces the one of the same name. A running animator that had no
    /// state starts in this one.
    Animator& addState(AnimatorState state);
    /// Makes `trigger` switch to `state` (replacing what it switched to before).
    Animator& addTrigger(std::string trigger, std::string state);
    /// Names the state every start begins in; the first state added when never set.
    Animator& setDefaultState(std::string state);

    /// Every state, in the order added.
    const std::vector<AnimatorState>& states() const { return states_; }
    /// The state named `name`, or nullptr.
    const AnimatorState* findState(std::string_view name) const;
    /// The state starts begin in (empty when there is none).
    const std::string& defaultState() const;
    /// Empty when every name the table uses is a state and every duration is 0 or more;
    /// otherwise a text saying what is wrong.
    std::string check() const;

    /// Switches to the state `trigger` names (restarting it when it is the current one), or
    /// keeps the trigger for the next start while stopped. False when no state answers it.
    bool setTrigger(std::string_view trigger);
    /// Switches to `state` now, from its beginning. False (nothing changes) when there is no
    /// such state.
    bool play(std::string_view state);

    /// The state playing, or an empty text when there are no states.
    const std::string& currentState() const;
    /// Seconds spent in the current state so far.
    double stateTime() const { return elapsed_; }
    /// How far the current state is, 0 at its start to 1 at its end; 1 for a state that holds
    /// (no end), 0 when there is no state.
    float normalizedTime() const;

protected:
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    int indexOf(std::string_view name) const;
    void enter(int index);
    void advance(double seconds);
    bool endCurrent();

    std::vector<AnimatorState> states_;
    std::map<std::string, std::string, std::less<>> triggers_;
    std::string defaultState_;

    // Playback; a copy starts without any.
    int current_ = -1;
    double elapsed_ = 0.0;
    bool endDone_ = false;
    bool running_ = false;
    std::uint64_t enteredFrame_ = 0;
    std::uint64_t entries_ = 0;
    std::string pendingState_;
};

}  // namespace engine
