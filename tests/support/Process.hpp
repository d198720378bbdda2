/*
 * Starts a child with posix_spawn and sends its stdout and stderr to two files in a scratch
 * TempDir instead of pipes, so a child that prints a lot cannot block on a full pipe while the
 * parent sits in waitpid. The files are read back only after the wait, and the directory goes away
 * when runProcess returns.
 */
#pragma once
// Runs a program to completion, with its output captured in files, for end-to-end tests.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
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

/// Runs `program` with `args`; stdout and stderr are captured.
inline ProcessResult runProcess(const std::string& program, const std::vector<std::string>& args) {
    TempDir scratch{"proc"};
    const std::string outFile = (scratch / "out").string();
    const std::string errFile = (scratch / "err").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> argv;
    // By convention argv[0] is the program itself, and the list must end in a null pointer.
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    ProcessResult result;
    // posix_spawn does not search PATH, so program has to be a path. If the spawn fails, exitCode
    // stays at -1.
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    result.out = readWhole(outFile);
    result.err = readWhole(errFile);
    return result;
}

}  // namespace test_support
