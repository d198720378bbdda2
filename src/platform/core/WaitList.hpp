#pragma once
// Timed waits of behaviours. Each wait belongs to the behaviour that started it and is resumed in
// the waits phase of the first frame whose game time reaches its due time; it is dropped when
// its owner is gone.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Object.hpp"

namespace engine {

class WaitList {
public:
    /// Adds a wait owned by `owner`, due at game time `due`.
    void add(ObjectId owner, double due, std::function<void()> then);
    /// Marks the start of a frame: waits added from now on resume in a later frame, even when
    /// already due (a wait of 0 s waits for the next frame).
    void beginFrame() { frameStart_ = nextSequence_; }
    /// Drops every wait of `owner`.
    void cancel(ObjectId owner);
    /// Runs the waits due at game time `now` whose owner `alive` accepts, in the order they
    /// were started; waits added in this frame (or meanwhile) wait for a later frame.
    template <class Alive>
    void resumeDue(double now, Alive&& alive);
    /// Drops waits whose owner is gone.
    template <class Alive>
    void prune(Alive&& alive);
    std::size_t size() const { return waits_.size(); }
    void clear();

private:
    struct Wait {
        ObjectId owner;
        double due;
        std::uint64_t sequence;
        std::function<void()> then;
    };
    std::vector<Wait> waits_;
    std::vector<Wait> running_;  // the due waits being resumed
    std::uint64_t nextSequence_ = 0;
    std::uint64_t frameStart_ = 0;
};

template <class Alive>
void WaitList::resumeDue(double now, Alive&& alive) {
    // 1e-9 s of slack: sixty frames of 1/60 s add up to a hair under 1 s in floating point.
    constexpr double slack = 1e-9;
    // Move the due waits aside in one pass, keeping the order of the rest.
    running_.clear();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < waits_.size(); ++i) {
        if (waits_[i].due <= now + slack && waits_[i].sequence < frameStart_) {
            running_.push_back(std::move(waits_[i]));
        } else {
            if (kept != i) waits_[kept] = std::move(waits_[i]);
            ++kept;
        }
    }
    waits_.erase(waits_.begin() + static_cast<std::ptrdiff_t>(kept), waits_.end());
    // Index loop: a continuation may cancel waits of this batch (cancel() empties them here);
    // waits it adds go to waits_ and wait for a later frame.
    for (std::size_t i = 0; i < running_.size(); ++i) {
        if (!running_[i].then || !alive(running_[i].owner)) continue;
        auto then = std::move(running_[i].then);
        running_[i].then = nullptr;
        then();
    }
    running_.clear();
}

template <class Alive>
void WaitList::prune(Alive&& alive) {
    std::erase_if(waits_, [&](const Wait& w) { return !alive(w.owner); });
}

}  // namespace engine
