/*
 * Guards a path with an advisory flock held through the open descriptor in fd_; release leaves the
 * file on disk, so its existence doesn't mean it is held.
 */
#include "platform/store/FileLock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

FileLock::Status FileLock::tryAcquire(const std::filesystem::path& path, std::string& error) {
    // A flock belongs to the open file, so retrying the same path while still holding it would
    // report HeldElsewhere.
    release();
    int fd = -1;
    do {
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        error = "could not open the lock file " + path.string() + ": " + std::strerror(errno);
        return Status::Error;
    }
    int rc = 0;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        // Saved first, since close may overwrite errno.
        int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) return Status::HeldElsewhere;
        error = "could not lock " + path.string() + ": " + std::strerror(err);
        return Status::Error;
    }
    fd_ = fd;
    return Status::Acquired;
}

void FileLock::release() noexcept {
    if (fd_ >= 0) {
        ::close(fd_);  // closing the only descriptor of this open file drops the flock
        fd_ = -1;
    }
}

bool FileLock::heldByOthers(const std::filesystem::path& path) {
    // Without O_CREAT the probe makes nothing; a file that is missing or can't be opened counts as
    // not held.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    int rc = 0;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    const bool held = rc != 0 && errno == EWOULDBLOCK;
    ::close(fd);  // drops the lock if we got it
    return held;
}

}  // namespace engine
