/*
 * Reads a whole regular file into memory under a byte cap, and reports refusals as a problem code
 * plus a message instead of throwing its own errors. The path is checked by name, opened, then
 * checked again through the descriptor before the read loop runs.
 */
#include "platform/core/FileText.hpp"

#include "platform/core/FileKind.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace engine {

namespace {

FileText refused(FileText::Problem problem, std::string error) {
    FileText out;
    out.problem = problem;
    out.error = std::move(error);
    return out;
}

FileText unreadable(int error) { return refused(FileText::Problem::Unreadable, "cannot read (" + std::string(std::strerror(error)) + ")"); }

FileText notRegular(mode_t mode) {
    return refused(FileText::Problem::NotRegular, "cannot read (" + FileKind::ofMode(mode) + ", not a regular file)");
}

FileText tooLarge(std::size_t maxBytes) {
    return refused(FileText::Problem::TooLarge, "larger than " + std::to_string(maxBytes) + " bytes");
}

/// The regular file open at `fd`, read whole within the cap.
FileText readOpen(int fd, std::size_t maxBytes) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) return unreadable(errno);
    if (!S_ISREG(info.st_mode)) return notRegular(info.st_mode);
    // An early refusal that spares reading a file already known to be too big; the loop below
    // still enforces the cap.
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) return tooLarge(maxBytes);
    FileText out;
    out.text.reserve(static_cast<std::size_t>(info.st_size));
    char chunk[16384];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n == 0) return out;
        if (n < 0) {
            // A signal interrupted the read before any data came, so it is simply retried.
            if (errno == EINTR) continue;
            return unreadable(errno);
        }
        // Catches a file that grew after fstat. The text never exceeds the cap, so the subtraction
        // cannot wrap: with a cap of 100 and 90 bytes held, 10 more fit and 11 are refused.
        if (static_cast<std::size_t>(n) > maxBytes - out.text.size()) return tooLarge(maxBytes);
        out.text.append(chunk, static_cast<std::size_t>(n));
    }
}

}  // namespace

FileText readFileText(const std::filesystem::path& file, std::size_t maxBytes) {
    // Its kind is looked at before it is opened (opening some devices does something) and
    // again on what was opened, in case the name changed hands in between.
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) {
        // Saved at once, because building the message may change errno.
        const int error = errno;
        FileText out = unreadable(error);
        if (error == ENOENT) out.problem = FileText::Problem::Missing;
        return out;
    }
    if (!S_ISREG(info.st_mode)) return notRegular(info.st_mode);
    // O_NONBLOCK keeps the open from hanging if a FIFO has taken the name since the check.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return unreadable(errno);
    FileText out = readOpen(fd, maxBytes);
    ::close(fd);
    return out;
}

}  // namespace engine
