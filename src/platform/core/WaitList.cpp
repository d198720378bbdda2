#include "platform/core/WaitList.hpp"

#include <algorithm>

namespace engine {

void WaitList::add(ObjectId owner, double due, std::function<void()> then) {
    waits_.push_back(Wait{owner, due, nextSequence_++, std::move(then)});
}

void WaitList::cancel(ObjectId owner) {
    std::erase_if(waits_, [&](const Wait& w) { return w.owner == owner; });
    // Due in this frame but not resumed yet: pending too.
    for (Wait& w : running_) {
        if (w.owner == owner) w.then = nullptr;
    }
}

void WaitList::clear() {
    waits_.clear();
    for (Wait& w : running_) w.then = nullptr;
}

}  // namespace engine
