#pragma once
// Holds a server handler until the test lets it go, to play a server that never answers.
// Released on destruction (and after a long safety wait) so the server can always shut down.

#include <chrono>
#include <condition_variable>
#include <mutex>

class Gate {
public:
    ~Gate() { open(); }

    /// Blocks until open() (or a minute passes); returns whether it was opened.
    bool wait() {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::minutes(1), [this] { return open_; });
    }
    /// Lets every waiting and future wait() through.
    void open() {
        {
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        changed_.notify_all();
    }
    /// True once open() ran.
    bool isOpen() {
        std::lock_guard lock(mutex_);
        return open_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
};
