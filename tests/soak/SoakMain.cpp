// soak_game: a long headless session of the real game (1,000 level loads and 10,000 frames of
// a shattered body by default) that fails when the process keeps what it should give back:
// peak memory that still grows after a warm-up, or descriptors and threads left over, while
// playing or once the game has closed.
//
//   soak_game [--loads N] [--shatter-frames N] [--assets DIR]

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "ProcessFigures.hpp"
#include "SoakPlay.hpp"
#include "session/GameSession.hpp"
#include "platform/core/World.hpp"
#include "support/TempDir.hpp"

namespace {

struct Options {
    long loads = 1000;
    long shatterFrames = 10000;
    std::string assets = QUORBEL_SOURCE_DIR "/assets";
};

/// Two passes over the 45 shipped levels: every level's scene, template and physics
/// allocations have been made once before the figures are taken.
constexpr long warmUpLoads = 90;
constexpr long warmUpShatterFrames = 900;
/// Growth of the peak after the warm-up that counts as a leak, in KiB.
constexpr long peakGrowthLimitKiB = 2048;

bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        if (name == "--loads") {
            options.loads = std::atol(argv[i + 1]);
        } else if (name == "--shatter-frames") {
            options.shatterFrames = std::atol(argv[i + 1]);
        } else if (name == "--assets") {
            options.assets = argv[i + 1];
        } else {
            return false;
        }
    }
    return argc % 2 == 1 && options.loads > warmUpLoads && options.shatterFrames > warmUpShatterFrames;
}

double seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; }

double cpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void printCounts(const char* stage, const soak::SoakPlay::Counts& c) {
    std::printf("%s: loads=%ld hits=%ld continues=%ld finishes=%ld shatter_frames=%ld frames=%ld\n", stage, c.loads,
                c.hits, c.continues, c.finishes, c.shatterFrames, c.frames);
}

struct Figures {
    soak::ProcessFigures beforeOpen;
    soak::ProcessFigures warm;
    soak::ProcessFigures end;
    soak::ProcessFigures afterClose;
};

/// Opens a game on a fresh data directory, warms it up and plays it to the totals; false
/// (with the reason printed) when the game does not get that far.
bool play(const Options& options, Figures& figures) {
    test_support::TempDir data("soak");
    quorbel::SessionSettings settings;
    settings.dataDir = data.path();
    settings.assetsDir = options.assets;
    settings.network = true;  // the remote configuration reads the shipped file:// database
    settings.logToStderr = false;
    quorbel::GameSession::Failure failure{};
    std::string problem;
    auto session = quorbel::GameSession::open(settings, failure, problem);
    if (session && !session->start()) problem = session->world().lastSceneError();
    if (!problem.empty()) {
        std::printf("FAILED: the game did not start: %s\n", problem.c_str());
        return false;
    }
    soak::SoakPlay player(*session);
    if (!player.playUntil(warmUpLoads, warmUpShatterFrames, problem)) {
        std::printf("FAILED: warm-up: %s\n", problem.c_str());
        return false;
    }
    figures.warm = soak::ProcessFigures::now();
    printCounts("warm-up", player.counts());
    if (!player.playUntil(options.loads, options.shatterFrames, problem)) {
        std::printf("FAILED: %s\n", problem.c_str());
        return false;
    }
    figures.end = soak::ProcessFigures::now();
    printCounts("end", player.counts());
    return true;
}

/// Prints a failed check and returns false.
bool check(bool ok, const char* what, long before, long after) {
    if (!ok) std::printf("FAILED: %s: %ld before, %ld after\n", what, before, after);
    return ok;
}

bool judge(const Figures& f) {
    const long growth = f.end.peakKiB - f.warm.peakKiB;
    std::printf("peak growth after warm-up: %ld KiB (limit %ld); resident %+ld KiB\n", growth, peakGrowthLimitKiB,
                f.end.residentKiB - f.warm.residentKiB);
    bool ok = check(f.warm.peakKiB > 0 && growth < peakGrowthLimitKiB, "peak memory (KiB) after warm-up",
                    f.warm.peakKiB, f.end.peakKiB);
    ok = check(f.end.openFiles == f.warm.openFiles, "open descriptors while playing", f.warm.openFiles,
               f.end.openFiles) && ok;
    ok = check(f.end.threads == f.warm.threads, "threads while playing", f.warm.threads, f.end.threads) && ok;
    ok = check(f.afterClose.openFiles == f.beforeOpen.openFiles, "open descriptors once the game closed",
               f.beforeOpen.openFiles, f.afterClose.openFiles) && ok;
    ok = check(f.afterClose.threads == f.beforeOpen.threads, "threads once the game closed", f.beforeOpen.threads,
               f.afterClose.threads) && ok;
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: soak_game [--loads N>%ld] [--shatter-frames N>%ld] [--assets DIR]\n", warmUpLoads,
                     warmUpShatterFrames);
        return 64;
    }
    const auto started = std::chrono::steady_clock::now();
    Figures figures;
    figures.beforeOpen = soak::ProcessFigures::now();
    if (!play(options, figures)) return 1;
    figures.afterClose = soak::ProcessFigures::now();
    std::printf("before open:   %s\nafter warm-up: %s\nat the end:    %s\nafter close:   %s\n",
                figures.beforeOpen.line().c_str(), figures.warm.line().c_str(), figures.end.line().c_str(),
                figures.afterClose.line().c_str());
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("time: %.1f s wall, %.1f s cpu\n", wall, cpuSeconds());
    if (!judge(figures)) return 1;
    std::printf("soak passed\n");
    return 0;
}
