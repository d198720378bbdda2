// levelcheck: proves every shipped level beatable without a continue (see LevelCheck.hpp).
// Levels are shared out to worker processes (one game world lives per process), which send
// their rows back through a pipe; the table is printed in level order. Exit code 1 when any
// level is not beaten, 64 on a usage error.

#include <sys/wait.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "LevelCheck.hpp"
#include "quorbel/BuildSettings.hpp"

namespace {

// Expands a list such as "0-2,5" into 0, 1, 2, 5, keeping the order and any repeats. Reversed
// ranges are refused, and so is "-3", because the text before its dash is empty and stoi throws.
// On false the vector may already hold earlier items.
bool parseLevels(const std::string& text, std::vector<int>& levels) {
    std::size_t start = 0;
    // The bound includes the end of the text, so a trailing comma or an empty text yields an empty
    // item, which is rejected.
    while (start <= text.size()) {
        const std::size_t comma = text.find(',', start);
        const std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const std::size_t dash = item.find('-');
        try {
            const int from = std::stoi(item.substr(0, dash));
            const int to = dash == std::string::npos ? from : std::stoi(item.substr(dash + 1));
            if (from < 0 || to < from) return false;
            for (int l = from; l <= to; ++l) levels.push_back(l);
        } catch (const std::exception&) {
            return false;
        }
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return !levels.empty();
}

/// Runs the levels `levels[k]`, k = worker, worker + jobs, ..., writing rows to `fd`.
void work(levelcheck::LevelCheck& check, const std::vector<int>& levels, std::size_t worker, std::size_t jobs, int fd) {
    // With five levels and two jobs, worker 0 takes indexes 0, 2 and 4 and worker 1 takes 1 and 3.
    // No level is done twice and no coordination is needed.
    for (std::size_t k = worker; k < levels.size(); k += jobs) {
        for (const auto& row : check.check(levels[k])) {
            const std::string line = levelcheck::LevelCheck::serialize(row) + '\n';
            // A pipe may accept only part of a row, so the rest is sent from where the last write
            // stopped.
            for (std::size_t done = 0; done < line.size();) {
                const ssize_t n = ::write(fd, line.data() + done, line.size() - done);
                if (n <= 0) return;
                done += static_cast<std::size_t>(n);
            }
        }
    }
}

// Forks the workers, which share one pipe, and collects their rows in order of arrival. The parent
// must close its own write end before reading, or read would never see the end of the data.
// Reading comes before waiting, because a worker blocked on a full pipe could not exit.
std::vector<levelcheck::CaseResult> runWorkers(levelcheck::LevelCheck& check, const std::vector<int>& levels,
                                               std::size_t jobs) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    std::vector<pid_t> children;
    for (std::size_t w = 0; w < jobs; ++w) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            work(check, levels, w, jobs, fds[1]);
            ::close(fds[1]);
            // Leaves without running the exit handlers or flushing the stdio buffers inherited
            // from the parent, which are the parent's to handle.
            std::_Exit(0);
        }
        if (pid > 0) children.push_back(pid);
    }
    ::close(fds[1]);
    std::vector<levelcheck::CaseResult> results;
    std::string pending;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) {
        pending.append(buffer, static_cast<std::size_t>(n));
        // A read can end in the middle of a row, so only text up to a newline is parsed and the
        // remainder waits for the next read.
        for (std::size_t nl; (nl = pending.find('\n')) != std::string::npos; pending.erase(0, nl + 1)) {
            levelcheck::CaseResult row;
            if (levelcheck::LevelCheck::parse(pending.substr(0, nl), row)) results.push_back(row);
        }
    }
    ::close(fds[0]);
    for (pid_t pid : children) ::waitpid(pid, nullptr, 0);
    return results;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Proves the shipped levels beatable without a continue.", "levelcheck"};
    std::string levelsText = "0-44";
    std::string assets = quorbel::build::assetsDir;
    // hardware_concurrency may return 0 when the count is unknown, and the clamp turns that into
    // one worker.
    std::size_t jobs = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 4);
    app.add_option("--levels", levelsText, "Levels to check: N, A-B or a comma list (default 0-44)");
    app.add_option("--assets", assets, "Folder of the game's content");
    app.add_option("--jobs", jobs, "Worker processes (default: the cores, at most 4)")->check(CLI::Range(1, 64));
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }
    std::vector<int> levels;
    if (!parseLevels(levelsText, levels)) {
        std::cerr << "levelcheck: --levels \"" << levelsText << "\" must be N, A-B or a comma list of those\n";
        return 64;
    }
    const auto started = std::chrono::steady_clock::now();
    levelcheck::LevelCheck check(levelcheck::CheckOptions{.assetsDir = assets});
    // parseLevels has ensured at least one level, so this is at least one worker, and there are
    // never more workers than levels.
    auto results = runWorkers(check, levels, std::min(jobs, levels.size()));
    // Rows arrive in whatever order the workers finish. Within a level, "all" sorts before "seed
    // 1".
    std::sort(results.begin(), results.end(), [](const auto& a, const auto& b) {
        return a.level != b.level ? a.level < b.level : a.name < b.name;
    });
    levelcheck::LevelCheck::printTable(std::cout, results);
    const auto beaten = std::count_if(results.begin(), results.end(), [](const auto& r) { return r.beaten; });
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // Four cases per level: the three default seeds and "all". Comparing with this number and not
    // with the rows received means that rows lost with a failed worker also lead to exit code 1.
    const std::size_t expected = levels.size() * 4;
    std::printf("%ld of %zu cases beaten over %zu levels in %.1f s (%zu workers)\n", static_cast<long>(beaten),
                expected, levels.size(), seconds, std::min(jobs, levels.size()));
    return static_cast<std::size_t>(beaten) == expected ? 0 : 1;
}
