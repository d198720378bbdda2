/*
 * Starts a program with its output redirected to files, then tracks it through one process id
 * until it has been reaped. The id is positive only while there is a child to wait for, and
 * waiting and killing both go through the same reaping step, which records the exit code and
 * clears the id. A second wait or kill, or the destructor, therefore does nothing once the child
 * is gone.
 */
#include "crash/GameProcess.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

namespace crash_test {

GameProcess::GameProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::filesystem::path& out, const std::filesystem::path& err, long fileSizeLimit) {
    // The pointers borrow from program and args, which outlive the exec because it happens inside
    // this constructor.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // Opened before the fork: the child only dup2s, execs or exits (async-signal-safe calls).
    const int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (outFd < 0 || errFd < 0) {
        if (outFd >= 0) ::close(outFd);
        if (errFd >= 0) ::close(errFd);
        return;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(outFd, 1);
        ::dup2(errFd, 2);
        // An ignored signal and a resource limit both survive the exec, so they apply to the
        // started program.
        if (fileSizeLimit > 0) {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{static_cast<rlim_t>(fileSizeLimit), static_cast<rlim_t>(fileSizeLimit)};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(outFd);
    ::close(errFd);
    // A failed fork stores -1 here, so started() is false.
    pid_ = pid;
}

GameProcess::~GameProcess() { kill(); }

bool GameProcess::reap(bool block) {
    int status = 0;
    const pid_t got = ::waitpid(pid_, &status, block ? 0 : WNOHANG);
    if (got != pid_) return false;
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    pid_ = -1;
    return true;
}

bool GameProcess::waitFor(std::chrono::milliseconds limit) {
    if (pid_ <= 0) return true;
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (reap(false)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // One last look catches an exit during the final sleep, and gives a limit of zero its single
    // check.
    return reap(false);
}

bool GameProcess::kill() {
    if (pid_ <= 0) return false;
    // A child that has already ended is reaped here, so its real exit code is kept and the result
    // is false.
    if (reap(false)) return false;
    ::kill(pid_, SIGKILL);
    reap(true);
    return true;
}

}  // namespace crash_test
