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
    void attach(Handler handler) { handlers_.push_back(Entry{std::move(handler), false}); }
    /// Attaches a handler for the next raise only.
    void attachOnce(Handler handler) { handlers_.push_back(Entry{std::move(handler), true}); }
    /// Runs every handler attached before the raise began.
    void raise(Args... args) {
        auto snapshot = handlers_;  // a handler may attach more
        std::erase_if(handlers_, [](const Entry& e) { return e.once; });
        for (const auto& e : snapshot) e.handler(args...);
    }
    std::size_t handlerCount() const { return handlers_.size(); }

private:
    struct Entry {
        Handler handler;
        bool once;
    };
    std::vector<Entry> handlers_;
};

}  // namespace engine
