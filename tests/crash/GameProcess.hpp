#pragma once
// The headless game as a child process whose stdout and stderr go to files, so everything it
// wrote before a SIGKILL can still be read afterwards.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace crash_test {

class GameProcess {
public:
    /// Starts `program` with `args`; output goes to `out` and `err` (created, truncated).
    /// `fileSizeLimit` > 0 makes the kernel refuse to grow any file past that many bytes (the
    /// process ignores SIGXFSZ, so its writes fail the way they do on a full disk).
    GameProcess(const std::string& program, const std::vector<std::string>& args, const std::filesystem::path& out,
                const std::filesystem::path& err, long fileSizeLimit = 0);
    /// Kills the process if it still runs.
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    /// False when the process could not be started.
    bool started() const { return pid_ > 0; }
    /// Waits up to `limit` for it to exit by itself; true if it did.
    bool waitFor(std::chrono::milliseconds limit);
    /// SIGKILL and reap; true if it was still running when killed.
    bool kill();
    /// Exit code once it has exited normally; -1 when killed or signalled.
    int exitCode() const { return exitCode_; }

private:
    bool reap(bool block);

    pid_t pid_ = -1;
    int exitCode_ = -1;
};

}  // namespace crash_test
