// levelcheck: proves every shipped level beatable without a continue (see LevelCheck.hpp), or
// with --difficulty measures how hard the progression's levels are (see DifficultyCheck.hpp).
// Levels are shared out to worker processes (one game world lives per process), which send
// their rows back through a pipe; the table is printed in level order. Exit code 1 when any
// level is not beaten, 64 on a usage error.

#include <sys/wait.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "DifficultyCheck.hpp"
#include "LevelCheck.hpp"
#include "services/GameScenes.hpp"

namespace {

// Appends the levels in the order written, duplicates included: "3,7-9" gives 3, 7, 8, 9. On
// false, `levels` may already hold the items read before the bad one.
bool parseLevels(const std::string& text, std::vector<int>& levels) {
    std::size_t start = 0;
    // The bound includes text.size() so that a trailing comma still yields one last, empty item;
    // std::stoi throws on it and the list is refused. An empty text fails the same way.
    while (start <= text.size()) {
        const std::size_t comma = text.find(',', start);
        const std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const std::size_t dash = item.find('-');
        try {
            // A leading dash leaves nothing before it, so "-5" throws here instead of being read
            // as a negative level.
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

/// Keeps every Nth of `levels` from the Kth on, for the shard "K/N".
bool shardOf(const std::string& text, std::vector<int>& levels) {
    const std::size_t slash = text.find('/');
    if (slash == std::string::npos) return false;
    int k = 0;
    int n = 0;
    try {
        std::size_t used = 0;
        k = std::stoi(text.substr(0, slash), &used);
        // std::stoi stops at the first character that isn't part of the number, so the count it
        // used must cover the whole piece: "1x/4" has its slash at 2 but uses only 1.
        if (used != slash) return false;
        n = std::stoi(text.substr(slash + 1), &used);
        if (used != text.size() - slash - 1) return false;
    } catch (const std::exception&) {
        return false;
    }
    if (n < 1 || k < 0 || k >= n) return false;
    std::vector<int> kept;
    // Picks by position in the list, not by level number: levels 0 to 9 with "1/4" keep 1, 5 and
    // 9. Neighbouring levels thus land in different shards.
    for (std::size_t i = static_cast<std::size_t>(k); i < levels.size(); i += static_cast<std::size_t>(n)) kept.push_back(levels[i]);
    levels = std::move(kept);
    // A shard past the end of a short list keeps nothing, as "3/4" of two levels does, and counts
    // as a failure.
    return !levels.empty();
}

/// Lines the worker for `level` sends back.
using LevelLines = std::function<std::vector<std::string>(int level)>;

/// Runs the levels `levels[k]`, k = worker, worker + jobs, ..., writing their lines to `fd`.
void work(const LevelLines& lines, const std::vector<int>& levels, std::size_t worker, std::size_t jobs, int fd) {
    // The same stride as in shardOf(): workers 0 to jobs - 1 cover each position exactly once
    // without talking to each other.
    for (std::size_t k = worker; k < levels.size(); k += jobs) {
        for (const std::string& row : lines(levels[k])) {
            // The newline is what runWorkers() splits on, so a row must not contain one itself.
            // Row and newline go out together because the workers share one pipe, and POSIX keeps
            // a pipe write of up to PIPE_BUF bytes in one piece.
            const std::string line = row + '\n';
            // write() may take only part of the line, so the rest is sent from where it stopped.
            for (std::size_t done = 0; done < line.size();) {
                const ssize_t n = ::write(fd, line.data() + done, line.size() - done);
                // Gives up this worker's remaining levels; the callers notice because they compare
                // their totals with the number of levels asked for.
                if (n <= 0) return;
                done += static_cast<std::size_t>(n);
            }
        }
    }
}

/// Every line the workers sent, in the order they arrived.
std::vector<std::string> runWorkers(const LevelLines& lines, const std::vector<int>& levels, std::size_t jobs) {
    // Created before the forks so that every child inherits the write end.
    int fds[2];
    if (::pipe(fds) != 0) return {};
    std::vector<pid_t> children;
    for (std::size_t w = 0; w < jobs; ++w) {
        // The child gets its own copy of whatever `lines` refers to, so nothing it changes there
        // reaches the parent or the other workers; results travel only through the pipe.
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            work(lines, levels, w, jobs, fds[1]);
            ::close(fds[1]);
            // Ends the child without running exit handlers or flushing stdio buffers inherited
            // from the parent, which would otherwise be printed a second time.
            std::_Exit(0);
        }
        // When a fork fails the loop goes on, and the levels of that worker are simply absent from
        // the result.
        if (pid > 0) children.push_back(pid);
    }
    ::close(fds[1]);
    std::vector<std::string> received;
    std::string pending;
    char buffer[4096];
    // read() reports the end only when no write end is left open, which is why the parent closes
    // its own copy before this loop.
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) {
        pending.append(buffer, static_cast<std::size_t>(n));
        // A read can end in the middle of a line, so the unfinished tail waits in `pending`:
        // "a\nb" followed by "c\n" gives "a" and then "bc".
        for (std::size_t nl; (nl = pending.find('\n')) != std::string::npos; pending.erase(0, nl + 1)) {
            received.push_back(pending.substr(0, nl));
        }
    }
    ::close(fds[0]);
    // Waiting comes after the pipe is drained; the other way round, a child blocked on a full pipe
    // would never exit. Exit statuses are not looked at.
    for (pid_t pid : children) ::waitpid(pid, nullptr, 0);
    return received;
}

/// The difficulty table of player levels `levels`, and its plot written to `plot`.
int difficulty(const std::string& assets, const std::vector<int>& levels, std::size_t jobs, int samples, int draws,
               const std::string& plot) {
    levelcheck::DifficultyCheck check(assets, samples, draws);
    const auto lines = runWorkers([&](int level) { return levelcheck::DifficultyCheck::serialize(check.measure(level)); },
                                  levels, jobs);
    std::vector<levelcheck::DifficultyRow> rows;
    for (const std::string& line : lines) levelcheck::DifficultyCheck::parse(line, rows);
    levelcheck::DifficultyCheck::printTable(std::cout, rows);
    std::ofstream out(plot);
    levelcheck::DifficultyCheck::writePlot(out, rows);
    // Also true when the file could not be opened. The table has been printed by then, so only the
    // plot is lost.
    if (!out) {
        std::cerr << "levelcheck: can't write the plot " << plot << '\n';
        return 1;
    }
    std::cout << "plot: " << plot << '\n';
    const bool planned = std::all_of(rows.begin(), rows.end(), [](const auto& r) { return r.planned(); });
    // all_of() is true for no rows at all, so the row count has to match too; it also catches
    // levels whose worker sent nothing.
    return planned && rows.size() == levels.size() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Proves the shipped levels beatable without a continue and not beaten by holding from a late first "
                 "touch, or measures how hard the levels are.",
                 "levelcheck"};
    std::string levelsText;
    std::string assets = QUORBEL_SOURCE_DIR "/assets";
    // hardware_concurrency() may return 0 when the count is unknown, and the clamp turns that into
    // one worker; 16 cores give 4.
    std::size_t jobs = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 4);
    app.add_option("--levels", levelsText, "Levels to check: N, A-B or a comma list (default: every level shipped)");
    std::string shardText;
    app.add_option("--shard", shardText,
                   "K/N: check only every Nth of the levels, starting with the Kth (0 to N-1), so that N runs share them");
    app.add_option("--assets", assets, "Folder of the game's content");
    app.add_option("--jobs", jobs, "Worker processes (default: the cores, at most 4)")->check(CLI::Range(1, 64));
    bool measureDifficulty = false;
    int samples = 16;
    int draws = 8;
    std::string plot = "difficulty.svg";
    app.add_flag("--difficulty", measureDifficulty,
                 "Measure player levels (--levels, default 1-200) as the progression serves them, over several "
                 "obstacle draws: the plan, the share of late (up to 1.5 s) first touches with +-2 and +-4-frame "
                 "jitter of every press and release that finish, its releases, whether holding finishes from a "
                 "first touch up to 3 s late; the median and the worst draw");
    app.add_option("--samples", samples, "With --difficulty: jittered plays per jitter size and draw (default 16)")
        ->check(CLI::Range(1, 1000));
    app.add_option("--draws", draws, "With --difficulty: obstacle draws per level (default 8)")->check(CLI::Range(1, 100));
    app.add_option("--plot", plot, "With --difficulty: the SVG plot to write (default difficulty.svg)");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help requests arrive here as well; CLI11 prints the text and picks the exit code, 0 for
        // help.
        return app.exit(e);
    }
    std::vector<int> levels;
    // Comes before the lookup of shipped levels, so a difficulty run never depends on that count
    // for its default.
    if (measureDifficulty && levelsText.empty()) levelsText = "1-200";
    if (levelsText.empty()) {
        const int shipped = quorbel::GameScenes::shippedLevelCount(assets);
        if (shipped == 0) {
            std::cerr << "levelcheck: no level files under " << assets << "/levels (Level0.json first)\n";
            return 66;
        }
        // Written as text so that the default goes through the same parser as a user's list: 50
        // shipped levels become "0-49". Zero levels must be handled first, since "0--1" would be
        // refused as a usage error.
        levelsText = "0-" + std::to_string(shipped - 1);
    }
    if (!parseLevels(levelsText, levels)) {
        std::cerr << "levelcheck: --levels \"" << levelsText << "\" must be N, A-B or a comma list of those\n";
        return 64;
    }
    if (!shardText.empty() && !shardOf(shardText, levels)) {
        std::cerr << "levelcheck: --shard \"" << shardText << "\" must be K/N with 0 <= K < N\n";
        return 64;
    }
    if (measureDifficulty) {
        if (std::find(levels.begin(), levels.end(), 0) != levels.end()) {
            std::cerr << "levelcheck: --difficulty counts levels as the player does, from 1\n";
            return 64;
        }
        // No more workers than levels; the list is not empty at this point, so there is at least
        // one.
        return difficulty(assets, levels, std::min(jobs, levels.size()), samples, draws, plot);
    }
    const auto started = std::chrono::steady_clock::now();
    levelcheck::LevelCheck check(levelcheck::CheckOptions{.assetsDir = assets});
    std::vector<levelcheck::CaseResult> results;
    const auto lines = runWorkers(
        [&](int level) {
            std::vector<std::string> rows;
            for (const auto& row : check.check(level)) rows.push_back(levelcheck::LevelCheck::serialize(row));
            return rows;
        },
        levels, std::min(jobs, levels.size()));
    for (const std::string& line : lines) {
        levelcheck::CaseResult row;
        // A line that doesn't parse is dropped and so counts as not beaten in the final
        // comparison.
        if (levelcheck::LevelCheck::parse(line, row)) results.push_back(row);
    }
    // Arrival order depends on how the workers were scheduled; sorting by level and then name
    // makes the table the same from run to run.
    std::sort(results.begin(), results.end(), [](const auto& a, const auto& b) {
        return a.level != b.level ? a.level < b.level : a.name < b.name;
    });
    levelcheck::LevelCheck::printTable(std::cout, results);
    const auto beaten = std::count_if(results.begin(), results.end(), [](const auto& r) { return r.beaten; });
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // Four cases are counted per level, so 50 levels expect 200. The figure comes from the request
    // rather than from the rows received, so a case lost with its worker makes the run fail.
    const std::size_t expected = levels.size() * 4;
    std::printf("%ld of %zu cases beaten over %zu levels in %.1f s (%zu workers)\n", static_cast<long>(beaten),
                expected, levels.size(), seconds, std::min(jobs, levels.size()));
    return static_cast<std::size_t>(beaten) == expected ? 0 : 1;
}
