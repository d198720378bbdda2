// The headless autoplayer on one data directory, killed with SIGKILL at random moments again
// and again: after every kill the store must open as the game opens it, pass SQLite's
// integrity check, and hold the progress the game had reported, give or take the one write
// that was committed in the instant of the kill.
//
// QUORBEL_CRASH_KILLS sets the number of kills (at least 200 by default), QUORBEL_CRASH_SEED
// repeats a run's kill moments.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "crash/GameProcess.hpp"
#include "crash/ProgressLedger.hpp"
#include "crash/StoreCheck.hpp"
#include "support/Process.hpp"
#include "support/TempDir.hpp"

namespace {

using namespace crash_test;
using namespace std::chrono_literals;

unsigned long setting(const char* name, unsigned long fallback) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::strtoul(text, nullptr, 10) : fallback;
}

std::vector<std::string> autoplayArgs(const std::filesystem::path& data) {
    return {"--headless",   "--autoplay",
            "--levels",     "100000",
            "--data-dir",   data.string(),
            "--assets",     QUORBEL_SOURCE_DIR "/assets",
            "--network",    "on",
            "--database-url", "file://" QUORBEL_SOURCE_DIR "/assets/remote/"};
}

struct Tally {
    int kills = 0;
    int corrupt = 0;
    int lost = 0;
    int levels = 0;
    int restarts = 0;
    int inFlight = 0;
};

TEST(RandomKills, ProgressSurvivesEveryKill) {
    const unsigned long wanted = setting("QUORBEL_CRASH_KILLS", 220);
    const unsigned long seed = setting("QUORBEL_CRASH_SEED", std::random_device{}());
    std::printf("seed: %lu (QUORBEL_CRASH_SEED=%lu repeats these kill moments)\n", seed, seed);
    std::mt19937 random(static_cast<std::mt19937::result_type>(seed));
    // From before the store is open to the middle of a level's second play: start-up, the
    // remote writes, the search, the run, the reward and the level change all get hit.
    std::uniform_int_distribution<int> delayMs(1, 400);

    test_support::TempDir data{"crash-data"};
    test_support::TempDir scratch{"crash-out"};
    StoreReading before = readStore(data.path());
    ASSERT_TRUE(before.readable) << before.problem;
    Tally tally;
    for (unsigned long run = 0; tally.kills < static_cast<int>(wanted) && run < 4 * wanted; ++run) {
        ProgressLedger ledger(before.progress);
        bool killed = false;
        int exitCode = 0;
        {
            GameProcess game(QUORBEL_EXECUTABLE, autoplayArgs(data.path()), scratch / "out", scratch / "err");
            ASSERT_TRUE(game.started());
            killed = !game.waitFor(std::chrono::milliseconds(delayMs(random))) && game.kill();
            exitCode = game.exitCode();
        }
        const std::string err = test_support::readWhole(scratch / "err");
        // Ended by itself inside the delay: a clean exit, or the autoplayer giving up on a
        // drawn obstacle set (a limit of the planner, not of the store; the store is still
        // checked, and the next run starts over on a fresh directory).
        const bool gaveUp = !killed && exitCode == 1 && err.find("quorbel: level ") != std::string::npos;
        if (!killed && !gaveUp) {
            ASSERT_EQ(exitCode, 0) << err;
        }
        ledger.read(test_support::readWhole(scratch / "out"));
        tally.levels += ledger.levelsReported();
        tally.kills += killed ? 1 : 0;
        const StoreReading after = readStore(data.path());
        // Kills that caught a credit stored but not yet reported: the instants the ledger's
        // allowance is for.
        if (after.readable && after.progress.score != ledger.reported().score) ++tally.inFlight;
        std::string why = after.problem;
        const Verdict verdict = after.readable ? ledger.judge(after.progress, why) : Verdict::Corrupt;
        if (verdict != Verdict::Consistent) {
            (verdict == Verdict::Lost ? tally.lost : tally.corrupt) += 1;
            ADD_FAILURE() << "after kill " << tally.kills << ": " << why << "\n--- output\n"
                          << test_support::readWhole(scratch / "out");
            break;  // the next start would begin from a store that is already wrong
        }
        before = after;
        if (gaveUp) {
            ++tally.restarts;
            const std::size_t at = err.find("quorbel: level ");
            std::printf("the autoplayer gave up (%s); starting over\n", err.substr(at, err.find('\n', at) - at).c_str());
            std::filesystem::remove_all(data.path());
            std::filesystem::create_directory(data.path());
            before = readStore(data.path());
        }
    }
    std::printf("kills: %d, corrupt: %d, lost: %d\n", tally.kills, tally.corrupt, tally.lost);
    std::printf("levels finished between kills: %d; kills between a credit and its report: %d; "
                "fresh starts after the autoplayer gave up: %d; progress at the end: LevelIncrement %d, score %d\n",
                tally.levels, tally.inFlight, tally.restarts, before.progress.levelIncrement, before.progress.score);
    EXPECT_GE(tally.kills, static_cast<int>(wanted));
    // The kills must have landed in play, not only during start-up.
    EXPECT_GT(tally.levels, 20);
}

}  // namespace
