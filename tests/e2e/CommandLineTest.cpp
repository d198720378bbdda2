// The command line as a user meets it: every mistake is refused the same way before anything
// starts, --version and --help say what they promise, --stats works headless, every launch
// draws a fresh seed and says it, and a windowed start with no display fails at once.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

#include "ghost/ChallengeCode.hpp"
#include "quorbel/BuildSettings.hpp"
#include "support/Process.hpp"
#include "support/TempDir.hpp"

namespace {

using test_support::ProcessResult;
using test_support::ProcessSettings;

using test_support::lines;

// Each test launches the real executable as a child process and judges it only from outside: its
// exit code, its captured stdout and stderr, and whether the data directory exists afterwards. The
// fixture supplies the scratch directory and the standard arguments; free helpers count the
// shipped levels, look up options in help text and pull the logged seed out of stderr. The data
// directory is just a path until a run creates it, so a check that it is absent has to come before
// any run in the same test that starts the game.
class CommandLine : public ::testing::Test {
protected:
    // The standard options go in front, so a test can still pass its own --data-dir or --assets:
    // the option then appears twice, and the rows with an empty value below expect the later one
    // to be refused.
    ProcessResult quorbel(std::vector<std::string> args, const ProcessSettings& settings = {}) {
        args.insert(args.begin(), {"--data-dir", dataDir().string(), "--assets", QUORBEL_SOURCE_DIR "/assets"});
        return test_support::runProcess(QUORBEL_EXECUTABLE, args, settings);
    }
    /// Not made in advance: a refused command line must not make it either.
    std::filesystem::path dataDir() const { return scratch / "data"; }
    // GoogleTest builds a new fixture object for each test, so no test sees the data directory of
    // another.
    test_support::TempDir scratch{"cli"};
};

/// Levels the content holds: Level0.json up to the first number with no file.
int shippedLevels() {
    // This is both the next number to probe and the result: with Level0 to Level2 present it stops
    // at 3. A gap in the numbering ends the count, even if later files exist.
    int count = 0;
    while (std::filesystem::is_regular_file(QUORBEL_SOURCE_DIR "/assets/levels/Level" + std::to_string(count) + ".json")) {
        ++count;
    }
    return count;
}

// One refused command line; `args` follow the fixture's standard arguments, and `said` is matched
// as a plain substring of stderr.
struct Mistake {
    std::vector<std::string> args;
    std::string said;  // what the one line must name
};

TEST_F(CommandLine, EveryMistakeIsOneLineAndTheUsageCodeAndStartsNothing) {
    // The level rows follow the content instead of fixing a number: with 45 files, level 45 is the
    // first one refused and the message must offer "0 to 44". The long seed is 2^64, one more than
    // an unsigned 64-bit value can hold, and 2027-02-30 is well formed but no real day.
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
        {{"--data-dir", ""}, "--data-dir"},
        {{"--assets", ""}, "--assets"},
        {{"--screenshot", ""}, "--screenshot"},
        {{"--headless", "--level", "1", "--trace", ""}, "--trace"},
        {{"--headless", "--record", "run.qrp"}, "--record needs --level or --autoplay"},
        {{"--headless", "--replay", "run.qrp"}, "--replay needs --level or --autoplay"},
        {{"--headless", "--hold-frames", "0:10"}, "--level"},
        {{"--headless", "--level", std::to_string(shippedLevels())}, "0 to " + std::to_string(shippedLevels() - 1)},
        {{"--level", "999999"}, "0 to " + std::to_string(shippedLevels() - 1)},
        // A value holding a line break and a terminal escape is said on one line, escaped.
        {{"--frames", "1\n\x1b[2J"}, "1\\n\\x1b[2J"},
    };
    for (const Mistake& m : mistakes) {
        const ProcessResult run = quorbel(m.args);
        // The rows share the same checks, so the joined arguments tell which one failed.
        std::string shown;
        for (const auto& a : m.args) shown += a + " ";
        EXPECT_EQ(run.exitCode, 64) << shown << run.err;
        // Exactly one: silence fails here as surely as a second line does.
        EXPECT_EQ(lines(run.err).size(), 1u) << shown << run.err;
        EXPECT_NE(run.err.find(m.said), std::string::npos) << shown << run.err;
        // The rows share one scratch directory, so once a row creates the data directory, the rows
        // after it fail here as well; the first failure is the one to look at.
        EXPECT_FALSE(std::filesystem::exists(dataDir())) << shown;
        EXPECT_EQ(run.err.find('\x1b'), std::string::npos) << shown << "a raw terminal escape";
    }
}

TEST_F(CommandLine, APathHoldingControlCharactersIsSaidOnOneLineWithoutThem) {
    // The hex escape ends at '[', which is no hex digit, so the string holds a line feed and a
    // real escape byte.
    const std::string odd = "a\nb\x1b[2J";
    // These streams are temporaries, closed at the end of their statements, so both files are
    // complete before a child process starts.
    std::ofstream(scratch / "file") << "x";
    std::ofstream(scratch / ("file" + odd)) << "x";
    // These command lines are well formed and fail only on what the path leads to, hence exit code
    // 1 below and not the usage code 64.
    const std::vector<std::vector<std::string>> runs = {
        // A data folder under a file: the store can't be made there.
        {"--headless", "--frames", "1", "--data-dir", (scratch / "file" / odd).string()},
        {"--headless", "--frames", "1", "--assets", (scratch / odd).string()},
        // A data folder that is a file.
        {"--dump-store", "--data-dir", (scratch / ("file" + odd)).string()},
    };
    for (const auto& args : runs) {
        // Started without the fixture's helper, which would put its own working --data-dir and
        // --assets in front.
        const ProcessResult run = test_support::runProcess(QUORBEL_EXECUTABLE, args);
        EXPECT_EQ(run.exitCode, 1) << args[3] << run.err;
        EXPECT_EQ(lines(run.err).size(), 1u) << args[3] << run.err;
        EXPECT_EQ(run.err.find('\x1b'), std::string::npos) << args[3] << run.err;
        EXPECT_NE(run.err.find("a\\nb"), std::string::npos) << args[3] << run.err;
    }
}

TEST_F(CommandLine, AChallengeLinkOpensItsLevelAndABadOneIsRefusedOnTheHomeScreen) {
    // Level0's file as this build ships it, and a friend's run of 120 held steps on it.
    std::ifstream file(QUORBEL_SOURCE_DIR "/assets/levels/Level0.json", std::ios::binary);
    // Read in binary because the fingerprint is taken over the exact bytes. The extra parentheses
    // around the first iterator keep the line from being parsed as a function declaration.
    const std::string level((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    quorbel::Challenge c;
    c.setup.fingerprint = quorbel::ChallengeCode::crc32(level);
    c.run.held.assign(120, true);
    c.run.progress = 150;
    const std::string code = quorbel::ChallengeCode::encode(c);
    const ProcessResult good = quorbel({"--headless", "--frames", "5", "--network", "off", "quorbel://c/" + code});
    EXPECT_EQ(good.exitCode, 0) << good.err;
    // Level0 is announced as level 1, since the message counts from one.
    EXPECT_NE(good.err.find("challenge: level 1"), std::string::npos) << good.err;
    // The web form of the link, with only the first nine characters of the code. Unlike a word
    // that is no link at all, which ends with 64 above, a damaged link still lets the game run its
    // frames and exit with 0.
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
    // The message has to name the variable, as the user typed no option that could be blamed.
    EXPECT_NE(run.err.find("QUORBEL_DATABASE_URL"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(dataDir()));
}

TEST_F(CommandLine, VersionPrintsTheReleaseAndExits) {
    const ProcessResult run = quorbel({"--version"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, std::string("quorbel ") + quorbel::build::version + "\n");
    EXPECT_FALSE(std::filesystem::exists(dataDir()));
}

/// The options a player uses, and those only tests and tools do.
const std::vector<std::string> playerOptions = {"--help-all", "--version", "--window", "--fullscreen", "--msaa", "--mute",
                                                "--level", "--data-dir", "--database-url", "--assets", "--headless",
                                                "--dump-store"};
// An option belongs in exactly one of the two lists: --help must show the first and hide the
// second, while --help-all shows both. A new option goes unchecked until it is added here.
const std::vector<std::string> testingOptions = {"--frames", "--seed", "--network", "--hold-frames", "--screenshot",
                                                 "--scene", "--stats", "--autoplay", "--levels", "--ads", "--ads-viewer",
                                                 "--record", "--replay", "--trace", "--editor"};

/// Whether `help` lists `option` at the start of one of its lines.
bool lists(const std::string& help, const std::string& option) {
    for (const std::string& line : lines(help)) {
        const std::size_t at = line.find_first_not_of(' ');
        // The trailing space keeps a longer name from matching: for "--level" and the line "
        // --levels K", the eight characters compared are "--levels" and "--level ", which differ.
        // The next check covers an option that ends its line. Blank lines give npos and must be
        // skipped, since `compare` and `substr` throw on it.
        if (at != std::string::npos && line.compare(at, option.size() + 1, option + " ") == 0) return true;
        if (at != std::string::npos && line.substr(at) == option) return true;
    }
    return false;
}

TEST_F(CommandLine, HelpFitsEightyColumnsAndShowsThePlayersOptionsControlsAndExitCodes) {
    const ProcessResult run = quorbel({"--help"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The size is in bytes, so a character outside ASCII counts as more than one column.
    for (const std::string& line : lines(run.out)) EXPECT_LE(line.size(), 80u) << line;
    for (const std::string& option : playerOptions) EXPECT_TRUE(lists(run.out, option)) << option << "\n" << run.out;
    for (const std::string& option : testingOptions) EXPECT_FALSE(lists(run.out, option)) << option << "\n" << run.out;
    for (const char* told : {"Space", "Escape", "controller", "F12", "Exit codes", "64", "in use"}) {
        EXPECT_NE(run.out.find(told), std::string::npos) << told;
    }
}

TEST_F(CommandLine, HelpAllAddsTheTestingOptionsInEightyColumns) {
    const ProcessResult run = quorbel({"--help-all"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    for (const std::string& line : lines(run.out)) EXPECT_LE(line.size(), 80u) << line;
    for (const std::string& option : playerOptions) EXPECT_TRUE(lists(run.out, option)) << option << "\n" << run.out;
    for (const std::string& option : testingOptions) EXPECT_TRUE(lists(run.out, option)) << option << "\n" << run.out;
    // Checked before the run below, which starts the game on this same directory.
    EXPECT_FALSE(std::filesystem::exists(dataDir()));
    // Hidden from --help, a testing option still works.
    EXPECT_EQ(quorbel({"--headless", "--frames", "2", "--network", "off"}).exitCode, 0);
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
    // "%*f" reads the first-frame time without storing or counting it, so five fields give a
    // result of 4. Reaching the fourth still proves that the skipped field was there and numeric.
    ASSERT_EQ(std::sscanf(run.out.c_str() + at, "stats: frames=%d frame_mean_ms=%lf frame_p99_ms=%lf first_frame_ms=%*f peak_rss_mib=%lf",
                          &frames, &mean, &p99, &peak),
              4)
        << run.out;
    EXPECT_EQ(frames, 30);
    EXPECT_GT(mean, 0.0);
    // One slow frame can lift the mean above a percentile that leaves it out: 29 frames of 1 ms
    // and one of 16 ms average 1.5 ms, while p99 may be 1 ms. Half the mean allows for that.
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
            // Clearing the top bit keeps the result from going negative, so a real seed can't be
            // mistaken for the -1 that means failure. Two seeds that differ only in that bit would
            // compare equal.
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
    // Needed before the comparison: a run that logged no seed gives -1, which would differ from
    // the other run's seed and pass.
    ASSERT_NE(loggedSeed(first.err), -1) << first.err;
    ASSERT_NE(loggedSeed(second.err), -1) << second.err;
    EXPECT_NE(loggedSeed(first.err), loggedSeed(second.err));
    const ProcessResult given = quorbel({"--headless", "--frames", "2", "--network", "off", "--seed", "12345"});
    EXPECT_EQ(loggedSeed(given.err), 12345) << given.err;
}

TEST_F(CommandLine, AWindowWithNoDisplayFailsAtOnceWithOneLine) {
    ProcessSettings noDisplay;
    // All three are removed so that neither an X11 or Wayland session nor a video driver chosen
    // for the test run itself can provide a window.
    noDisplay.unset = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
    // The Wayland client library complains on stderr without a runtime directory.
    noDisplay.add = {"XDG_RUNTIME_DIR=" + scratch.path().string()};
    // The run below has neither --headless nor --frames, so a window that did open would have no
    // frame count to end it.
    noDisplay.timeoutSeconds = 60;
    const ProcessResult run = quorbel({"--network", "off"}, noDisplay);
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_EQ(lines(run.err).size(), 1u) << run.err;
    EXPECT_NE(run.err.find("no display"), std::string::npos) << run.err;
}

}  // namespace
