#pragma once
// Runs a program to completion, with its output captured in files, for end-to-end tests.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/TempDir.hpp"

extern char** environ;

namespace test_support {

struct ProcessResult {
    int exitCode = -1;  // -1 when it did not exit normally
    std::string out;
    std::string err;
};

inline std::string readWhole(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

/// `text` split at its line breaks.
inline std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

/// How a program is run beyond its arguments.
struct ProcessSettings {
    /// Variables taken out of the environment it gets (DISPLAY, to have no display).
    std::vector<std::string> unset;
    /// "NAME=value" entries added to it.
    std::vector<std::string> add;
    /// Seconds before it is killed (SIGKILL, exit code -1); 0 waits for ever.
    int timeoutSeconds = 0;
    /// Signal sent after `signalAfterMs` milliseconds (0: none).
    int signal = 0;
    int signalAfterMs = 0;
    /// Run once, with the program's pid, after `signalAfterMs` (in place of the signal).
    std::function<void(pid_t)> act;
};

inline std::vector<char*> environmentFor(const ProcessSettings& settings, std::vector<std::string>& storage) {
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        bool drop = false;
        for (const auto& u : settings.unset) drop = drop || u == name;
        for (const auto& a : settings.add) drop = drop || a.substr(0, a.find('=')) == name;
        if (!drop) storage.push_back(entry);
    }
    for (const auto& a : settings.add) storage.push_back(a);
    std::vector<char*> env;
    for (auto& entry : storage) env.push_back(entry.data());
    env.push_back(nullptr);
    return env;
}

/// Waits for `pid`, sending the settings' signal on time and killing it at the timeout.
inline int waitFor(pid_t pid, const ProcessSettings& settings) {
    int status = 0;
    const auto started = std::chrono::steady_clock::now();
    bool signalled = settings.signal == 0 && !settings.act;
    for (;;) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
        if (!signalled && ms >= settings.signalAfterMs) {
            if (settings.act) {
                settings.act(pid);
            } else {
                kill(pid, settings.signal);
            }
            signalled = true;
        }
        if (settings.timeoutSeconds > 0 && ms >= settings.timeoutSeconds * 1000L) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

/// Runs `program` with `args` as `settings` say; stdout and stderr are captured.
inline ProcessResult runProcess(const std::string& program, const std::vector<std::string>& args,
                                const ProcessSettings& settings) {
    TempDir scratch{"proc"};
    const std::string outFile = (scratch / "out").string();
    const std::string errFile = (scratch / "err").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> storage;
    std::vector<char*> env = environmentFor(settings, storage);
    pid_t pid = 0;
    ProcessResult result;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), env.data()) == 0) {
        result.exitCode = waitFor(pid, settings);
    }
    posix_spawn_file_actions_destroy(&actions);
    result.out = readWhole(outFile);
    result.err = readWhole(errFile);
    return result;
}

/// Runs `program` with `args`; stdout and stderr are captured.
inline ProcessResult runProcess(const std::string& program, const std::vector<std::string>& args) {
    return runProcess(program, args, ProcessSettings{});
}

}  // namespace test_support
