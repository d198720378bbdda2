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
    /// Drops every wait of `owner`.
    void cancel(ObjectId owner);
    /// Runs the waits due at game time `now` whose owner `alive` accepts, in the order they
    /// were started; waits added meanwhile wait for a later call.
    template <class Alive>
    void resumeDue(double now, Alive&& alive);
    /// Drops waits whose owner is gone.
    template <class Alive>
    void prune(Alive&& alive);
    std::size_t size() const { return waits_.size(); }
    void clear() { waits_.clear(); }

private:
    struct Wait {
        ObjectId owner;
        double due;
        std::uint64_t sequence;
        std::function<void()> then;
    };
    std::vector<Wait> waits_;
    std::uint64_t nextSequence_ = 0;
};

template <class Alive>
void WaitList::resumeDue(double now, Alive&& alive) {
    // 1e-9 s of slack: sixty frames of 1/60 s add up to a hair under 1 s in floating point.
    constexpr double slack = 1e-9;
    std::vector<Wait> due;
    for (std::size_t i = 0; i < waits_.size();) {
        if (waits_[i].due <= now + slack) {
            due.push_back(std::move(waits_[i]));
            waits_.erase(waits_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    for (Wait& w : due) {
        if (alive(w.owner)) w.then();
    }
}

template <class Alive>
void WaitList::prune(Alive&& alive) {
    std::erase_if(waits_, [&](const Wait& w) { return !alive(w.owner); });
}

}  // namespace engine
