#include "platform/ui/Animator.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.hpp"
#include "platform/core/QuotedText.hpp"
#include "platform/core/World.hpp"

namespace engine {

namespace {

const std::string noName;

// Frame times are floats; sixty of 1/60 s may sum a hair under 1 s. A state counts as ended
// within this much of its duration, so a 1 s state ends on the 60th frame, not the 61st.
constexpr double endTolerance = 1e-5;

// End events can chain zero-length states; past this many ends in one frame the rest waits
// for the next frame, so a loop of zero-length states cannot hang the game.
constexpr int maxEndsPerFrame = 32;

}  // namespace

Animator::Animator(const Animator& other)
    : Cloneable(other),
      useUnscaledTime(other.useUnscaledTime),
      states_(other.states_),
      triggers_(other.triggers_),
      defaultState_(other.defaultState_) {}

int Animator::indexOf(std::string_view name) const {
    for (std::size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

Animator& Animator::addState(AnimatorState state) {
    if (int i = indexOf(state.name); i >= 0) {
        states_[static_cast<std::size_t>(i)] = std::move(state);
        return *this;
    }
    states_.push_back(std::move(state));
    if (const int start = indexOf(defaultState()); running_ && current_ < 0 && start >= 0) enter(start);
    return *this;
}

Animator& Animator::addTrigger(std::string trigger, std::string state) {
    triggers_[std::move(trigger)] = std::move(state);
    return *this;
}

Animator& Animator::setDefaultState(std::string state) {
    defaultState_ = std::move(state);
    return *this;
}

const AnimatorState* Animator::findState(std::string_view name) const {
    const int i = indexOf(name);
    return i < 0 ? nullptr : &states_[static_cast<std::size_t>(i)];
}

const std::string& Animator::defaultState() const {
    if (!defaultState_.empty()) return defaultState_;
    return states_.empty() ? noName : states_.front().name;
}

std::string Animator::check() const {
    for (const AnimatorState& s : states_) {
        if (s.name.empty()) return "a state needs a name";
        // Names come from template files: quoted with escapes, so the message stays one line.
        if (std::isnan(s.duration) || s.duration < 0.0f) return "state " + quotedText(s.name) + ": duration must be 0 or more";
        if (!s.next.empty() && indexOf(s.next) < 0) return "state " + quotedText(s.name) + ": no state named " + quotedText(s.next);
    }
    for (const auto& [trigger, state] : triggers_) {
        if (indexOf(state) < 0) return "trigger " + quotedText(trigger) + ": no state named " + quotedText(state);
    }
    if (!defaultState_.empty() && indexOf(defaultState_) < 0) return "no default state named " + quotedText(defaultState_);
    return {};
}

bool Animator::setTrigger(std::string_view trigger) {
    auto it = triggers_.find(trigger);
    if (it == triggers_.end() || indexOf(it->second) < 0) return false;
    if (!running_) {
        pendingState_ = it->second;
        return true;
    }
    return play(it->second);
}

bool Animator::play(std::string_view state) {
    const int i = indexOf(state);
    if (i < 0) return false;
    enter(i);
    return true;
}

const std::string& Animator::currentState() const {
    return current_ < 0 ? noName : states_[static_cast<std::size_t>(current_)].name;
}

float Animator::normalizedTime() const {
    if (current_ < 0) return 0.0f;
    const double duration = states_[static_cast<std::size_t>(current_)].duration;
    if (!(duration > 0.0) || std::isinf(duration)) return 1.0f;
    return static_cast<float>(std::clamp(elapsed_ / duration, 0.0, 1.0));
}

void Animator::enter(int index) {
    current_ = index;
    elapsed_ = 0.0;
    endDone_ = false;
    enteredFrame_ = world().time().frameCount();
    ++entries_;
}

void Animator::onEnable() {
    running_ = true;
    current_ = -1;
    if (const int start = indexOf(defaultState()); start >= 0) enter(start);
    if (!pendingState_.empty()) {
        const std::string pending = std::move(pendingState_);
        pendingState_.clear();
        play(pending);
    }
}

void Animator::onDisable() { running_ = false; }

void Animator::update() {
    const Time& time = world().time();
    if (current_ < 0 || time.frameCount() == enteredFrame_) return;
    advance(useUnscaledTime ? time.unscaledDeltaTime() : time.deltaTime());
}

void Animator::advance(double seconds) {
    elapsed_ += seconds;
    for (int ends = 0; ends < maxEndsPerFrame; ++ends) {
        if (!endCurrent()) return;
    }
}

// Ends the current state if its time is up; true when a next state began and may end too.
bool Animator::endCurrent() {
    const AnimatorState& state = states_[static_cast<std::size_t>(current_)];
    if (endDone_ || elapsed_ + endTolerance < state.duration) return false;
    endDone_ = true;
    // Copies: the message may add states (moving the table) or play another state.
    const std::string event = state.endEvent;
    const std::string next = state.next;
    const double overshoot = std::max(0.0, elapsed_ - static_cast<double>(state.duration));
    const std::uint64_t entry = entries_;
    if (!event.empty()) gameObject().sendMessage(event);
    // What the message did wins: it switched the state, or hid the object.
    if (entries_ != entry || !running_) return false;
    if (next.empty() || !play(next)) return false;
    elapsed_ = overshoot;
    return true;
}

}  // namespace engine
