#pragma once
// A multicast event: handlers are attached and run in attach order on every raise. Handlers
// capture handles, not raw pointers, because the event may outlive whoever attached them.

#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    /// Attaches a handler for every later raise.
    void attach(Handler handler) { handlers_.push_back(std::move(handler)); }
    /// Runs every handler attached before the raise began.
    void raise(Args... args) const {
        const auto snapshot = handlers_;  // a handler may attach more
        for (const auto& h : snapshot) h(args...);
    }
    std::size_t handlerCount() const { return handlers_.size(); }

private:
    std::vector<Handler> handlers_;
};

}  // namespace engine
