// What the lock's faces share: the descriptor (desktop/) or lock number (web/) is owned once
// and given up on destruction.

#include "platform/store/FileLock.hpp"

#include <utility>

namespace engine {

FileLock::~FileLock() { release(); }

FileLock::FileLock(FileLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        // Overwriting fd_ without this would leak the descriptor and keep the old file locked.
        release();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

}  // namespace engine
