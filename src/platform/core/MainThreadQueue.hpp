#pragma once
// Completions of asynchronous services (remote reads, ad events) are posted here from any
// thread and run on the main thread at the start of the next frame, so game code never runs
// concurrently with itself.

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
public:
    using Task = std::function<void()>;

    /// Queues a task; thread-safe. The task runs during the next `runPending()`.
    void post(Task task);
    /// Runs every task queued before this call, in posting order; tasks they post wait for the
    /// next call. Returns how many ran. Main thread only.
    std::size_t runPending();
    /// Drops every queued task without running it (used when a world ends).
    void clear();
    /// Number of tasks waiting.
    std::size_t size() const;

private:
    mutable std::mutex mutex_;
    std::vector<Task> tasks_;
};

}  // namespace engine
