// The command line as a user meets it: every mistake is refused the same way before anything
// starts, --version and --help say what they promise, --stats works headless, every launch
// draws a fresh seed and says it, and a windowed start with no display fails at once.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include <fstream>
#include <iterator>

#include "ghost/ChallengeCode.hpp"
#include "quorbel/BuildSettings.hpp"
#include "support/Process.hpp"
#include "support/TempDir.hpp"

namespace {

using test_support::ProcessResult;
using test_support::ProcessSettings;

using test_support::lines;

class CommandLine : public ::testing::Test {
protected:
    ProcessResult quorbel(std::vector<std::string> args, const ProcessSettings& settings = {}) {
        args.insert(args.begin(), {"--data-dir", dataDir().string(), "--assets", QUORBEL_SOURCE_DIR "/assets"});
        return test_support::runProcess(QUORBEL_EXECUTABLE, args, settings);
    }
    /// Not made in advance: a refused command line must not make it either.
    std::filesystem::path dataDir() const { return scratch / "data"; }
    test_support::TempDir scratch{"cli"};
};

struct Mistake {
    std::vector<std::string> args;
    std::string said;  // what the one line must name
};

TEST_F(CommandLine, EveryMistakeIsOneLineAndTheUsageCodeAndStartsNothing) {
    const std::vector<Mistake> mistakes = {
        {{"--no-such-option"}, "--no-such-option"},
        {{"--frames", "many"}, "--frames"},
        {{"--frames", "-5"}, "--frames"},
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "18446744073709551616"}, "--seed"},
        {{"--window", "16384x16384"}, "--window"},
        {{"--window", "0x960"}, "--window"},
        {{"--window", "540"}, "--window"},
        {{"--headless", "--screenshot", "shot.png"}, "--screenshot"},
        {{"--headless", "--database-url", "http://example.com/db/"}, "this machine"},
        {{"--headless", "--database-url", "ftp://127.0.0.1/db/"}, "https://"},
        {{"--headless", "--level", "1", "--hold-frames", "50:10"}, "--hold-frames"},
        {{"--level", "1", "--scene", "PlayerSkinScene"}, "--scene"},
        {{"--levels", "3"}, "--autoplay"},
        {{"--level", "1000000"}, "--level"},
        {{"--network", "maybe"}, "--network"},
        {{"--ads", "plenty"}, "--ads"},
        {{"--headless", "level3"}, "not a challenge link"},
        {{"--date", "2027-02-30"}, "--date"},
        {{"--level", "1", "quorbel://c/AR"}, "URL"},
    };
    for (const Mistake& m : mistakes) {
        const ProcessResult run = quorbel(m.args);
        std::string shown;
        for (const auto& a : m.args) shown += a + " ";
        EXPECT_EQ(run.exitCode, 64) << shown << run.err;
        EXPECT_EQ(lines(run.err).size(), 1u) << shown << run.err;
        EXPECT_NE(run.err.find(m.said), std::string::npos) << shown << run.err;
        EXPECT_FALSE(std::filesystem::exists(dataDir())) << shown;
    }
}

TEST_F(CommandLine, AChallengeLinkOpensItsLevelAndABadOneIsRefusedOnTheHomeScreen) {
    // Level0's file as this build ships it, and a friend's run of 120 held steps on it.
    std::ifstream file(QUORBEL_SOURCE_DIR "/assets/levels/Level0.json", std::ios::binary);
    const std::string level((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    quorbel::Challenge c;
    c.setup.fingerprint = quorbel::ChallengeCode::crc32(level);
    c.run.held.assign(120, true);
    c.run.progress = 150;
    const std::string code = quorbel::ChallengeCode::encode(c);
    const ProcessResult good = quorbel({"--headless", "--frames", "5", "--network", "off", "quorbel://c/" + code});
    EXPECT_EQ(good.exitCode, 0) << good.err;
    EXPECT_NE(good.err.find("challenge: level 1"), std::string::npos) << good.err;
    const ProcessResult cut = quorbel({"--headless", "--frames", "5", "--network", "off",
                                       "https://example.org/play/#c=" + code.substr(0, 9)});
    EXPECT_EQ(cut.exitCode, 0) << cut.err;
    EXPECT_NE(cut.err.find("challenge refused: This challenge link is cut short"), std::string::npos) << cut.err;
}

TEST_F(CommandLine, ARefusedDatabaseUrlFromTheEnvironmentIsAMistakeToo) {
    ProcessSettings env;
    env.add = {"QUORBEL_DATABASE_URL=http://example.com/db/"};
    const ProcessResult run = quorbel({"--headless", "--frames", "5"}, env);
    EXPECT_EQ(run.exitCode, 64) << run.err;
    EXPECT_NE(run.err.find("QUORBEL_DATABASE_URL"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(dataDir()));
}

TEST_F(CommandLine, VersionPrintsTheReleaseAndExits) {
    const ProcessResult run = quorbel({"--version"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, std::string("quorbel ") + quorbel::build::version + "\n");
    EXPECT_FALSE(std::filesystem::exists(dataDir()));
}

TEST_F(CommandLine, HelpFitsAHundredColumnsAndListsControlsAndExitCodes) {
    const ProcessResult run = quorbel({"--help"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    for (const std::string& line : lines(run.out)) EXPECT_LE(line.size(), 100u) << line;
    for (const char* told : {"--version", "--stats", "Space", "Escape", "controller", "F12", "Exit codes", "64", "in use"}) {
        EXPECT_NE(run.out.find(told), std::string::npos) << told;
    }
}

TEST_F(CommandLine, StatsWorkHeadless) {
    const ProcessResult run = quorbel({"--headless", "--frames", "30", "--network", "off", "--stats"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    int frames = 0;
    double mean = -1;
    double p99 = -1;
    double peak = -1;
    const auto at = run.out.find("stats: ");
    ASSERT_NE(at, std::string::npos) << run.out;
    ASSERT_EQ(std::sscanf(run.out.c_str() + at, "stats: frames=%d frame_mean_ms=%lf frame_p99_ms=%lf first_frame_ms=%*f peak_rss_mib=%lf",
                          &frames, &mean, &p99, &peak),
              4)
        << run.out;
    EXPECT_EQ(frames, 30);
    EXPECT_GT(mean, 0.0);
    EXPECT_GE(p99, mean * 0.5);
    EXPECT_GT(peak, 1.0);
}

/// The seed a run logged, or -1 when it logged none or more than one.
long long loggedSeed(const std::string& err) {
    long long seed = -1;
    int count = 0;
    for (const std::string& line : lines(err)) {
        unsigned long long n = 0;
        if (std::sscanf(line.c_str(), "info: seed: %llu", &n) == 1) {
            seed = static_cast<long long>(n & 0x7fffffffffffffffULL);
            ++count;
        }
    }
    return count == 1 ? seed : -1;
}

TEST_F(CommandLine, EveryLaunchDrawsAFreshSeedAndSaysItOnce) {
    const ProcessResult first = quorbel({"--headless", "--frames", "2", "--network", "off"});
    const ProcessResult second = quorbel({"--headless", "--frames", "2", "--network", "off"});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    ASSERT_EQ(second.exitCode, 0) << second.err;
    ASSERT_NE(loggedSeed(first.err), -1) << first.err;
    ASSERT_NE(loggedSeed(second.err), -1) << second.err;
    EXPECT_NE(loggedSeed(first.err), loggedSeed(second.err));
    const ProcessResult given = quorbel({"--headless", "--frames", "2", "--network", "off", "--seed", "12345"});
    EXPECT_EQ(loggedSeed(given.err), 12345) << given.err;
}

TEST_F(CommandLine, AWindowWithNoDisplayFailsAtOnceWithOneLine) {
    ProcessSettings noDisplay;
    noDisplay.unset = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
    // The Wayland client library complains on stderr without a runtime directory.
    noDisplay.add = {"XDG_RUNTIME_DIR=" + scratch.path().string()};
    noDisplay.timeoutSeconds = 60;
    const ProcessResult run = quorbel({"--network", "off"}, noDisplay);
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_EQ(lines(run.err).size(), 1u) << run.err;
    EXPECT_NE(run.err.find("no display"), std::string::npos) << run.err;
}

}  // namespace
