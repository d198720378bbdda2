#pragma once
// An exclusive, non-blocking flock(2) on a lock file, held until release or destruction.
// The kernel drops it when the process dies (also on kill -9). Locks are per open file,
// so a second FileLock on the same path in the same process is refused too.

#include <filesystem>
#include <string>

namespace engine {

class FileLock {
public:
    enum class Status {
        Acquired,
        /// Someone else (another process, or another FileLock here) holds it.
        HeldElsewhere,
        /// The lock file could not be opened or locked; see the error text.
        Error,
    };

    FileLock() = default;
    ~FileLock();
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    /// Creates `path` if missing and tries to lock it without waiting. On Error, `error`
    /// says why. Any lock this object held before is released first.
    Status tryAcquire(const std::filesystem::path& path, std::string& error);

    bool held() const { return fd_ >= 0; }
    /// True when someone holds the lock on `path` now. Creates nothing: a missing lock file
    /// is held by no one. Takes and drops the lock at once when it is free.
    static bool heldByOthers(const std::filesystem::path& path);
    /// Releases the lock (the lock file stays, so no one races on its creation).
    void release() noexcept;

private:
    int fd_ = -1;
};

}  // namespace engine
