// `quorbel --headless --autoplay --levels K`: levels in a row from the stored progress, each
// played by the autoplayer through the real game, rewards and ads included; and the replay
// of such a run.

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "support/Process.hpp"
#include "support/TempDir.hpp"

namespace {

// The captured fields of one level line; the search counts and memory figure at its end are
// matched but not kept.
struct LevelLine {
    int shown = 0;
    int scene = 0;
    std::string result;
    long frames = 0;
    int diamonds = 0;
    int total = 0;
};

class AutoplayCommand : public ::testing::Test {
protected:
    test_support::ProcessResult quorbel(const test_support::TempDir& data, std::vector<std::string> args) {
        args.insert(args.begin(), {"--headless", "--network", "off", "--data-dir", data.path().string(), "--assets",
                                   QUORBEL_SOURCE_DIR "/assets"});
        return test_support::runProcess(QUORBEL_EXECUTABLE, args);
    }
    static std::vector<LevelLine> levelLines(const std::string& out) {
        std::vector<LevelLine> lines;
        const std::regex pattern(
            R"(level (\d+) scene=Level(\d+) result=(\w+) frames=(\d+) diamonds=\+(\d+) total=(\d+) real=\d+ model=\d+ rss=[\d.]+MiB)");
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);) {
            std::smatch m;
            if (!std::regex_match(line, m, pattern)) continue;
            lines.push_back({std::stoi(m[1]), std::stoi(m[2]), m[3], std::stol(m[4]), std::stoi(m[5]), std::stoi(m[6])});
        }
        return lines;
    }
    static std::string storeValue(const std::string& dump, const std::string& key) {
        std::smatch m;
        if (!std::regex_search(dump, m, std::regex("(^|\n)\"" + key + "\" int (-?\\d+)"))) return "";
        return m[2];
    }
    test_support::TempDir data{"autoplay"};
};

TEST_F(AutoplayCommand, FiveLevelsInARowCreditDoubledDiamondsAndAdvanceTheProgress) {
    // Keeps the recording apart from the store directory that the game writes to.
    test_support::TempDir scratch{"autoplay-replay"};
    const std::string replay = (scratch / "five.replay").string();
    const auto run = quorbel(data, {"--autoplay", "--levels", "5", "--record", replay, "--seed", "4"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto lines = levelLines(run.out);
    ASSERT_EQ(lines.size(), 5u) << run.out;
    // Five levels at 40 each bring this from 50 to 250, which the stored score must equal as well.
    int total = 50;  // a first run's diamonds
    for (int i = 0; i < 5; ++i) {
        // Levels are shown counting from 1 while scenes count from 0.
        EXPECT_EQ(lines[i].shown, i + 1);
        EXPECT_EQ(lines[i].scene, i);
        EXPECT_EQ(lines[i].result, "finished");
        // The first levels pay 20; a filled network's video, watched, doubles it.
        EXPECT_EQ(lines[i].diamonds, 40) << "level " << i + 1;
        total += lines[i].diamonds;
        EXPECT_EQ(lines[i].total, total);
    }
    // A separate process reads the store after the run has ended, so these values were really
    // persisted and not just printed.
    const auto dump = quorbel(data, {"--dump-store"});
    EXPECT_EQ(storeValue(dump.out, "LevelIncrement"), "5") << dump.out;
    EXPECT_EQ(storeValue(dump.out, "Level"), "5");
    EXPECT_EQ(storeValue(dump.out, "score"), std::to_string(total));

    // The recorded inputs and seed play the same five levels in a fresh game, with no search.
    test_support::TempDir fresh{"autoplay-fresh"};
    // No seed is passed: it comes from the recording. The empty directory matters, because the
    // recorded inputs start from the first level with the initial score.
    const auto again = quorbel(fresh, {"--autoplay", "--levels", "5", "--replay", replay});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    const auto replayed = levelLines(again.out);
    ASSERT_EQ(replayed.size(), 5u) << again.out;
    for (int i = 0; i < 5; ++i) {
        // Equal frame counts show that the replay took the same course, not merely that it
        // finished too.
        EXPECT_EQ(replayed[i].frames, lines[i].frames) << i;
        EXPECT_EQ(replayed[i].total, lines[i].total) << i;
        EXPECT_EQ(replayed[i].result, "finished") << i;
    }
    EXPECT_NE(again.out.find("real=0 model=0"), std::string::npos) << "a replay does not search";
}

// A long run that once gave up on its 52nd level ("no way past Turnstile at distance 117.1":
// the narrow search never let go where the way past it starts) and, on other seeds, on a level
// past the 51st, where a faster clock left part of a physics step over from the level before
// and the planned run hit a door the plan had cleared.
TEST_F(AutoplayCommand, ALongRunOnAFasterClockFinishesEveryLevel) {
    const auto run = quorbel(data, {"--autoplay", "--levels", "52", "--seed", "16724336634083263487"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const auto lines = levelLines(run.out);
    ASSERT_EQ(lines.size(), 52u) << run.err;
    for (const auto& line : lines) EXPECT_EQ(line.result, "finished") << "level " << line.shown;
}

// Without a watched video the claim pays the single 20, against 40 in the five-level test. The
// level must still finish, so an ad problem cannot block progress.
TEST_F(AutoplayCommand, TheAdSettingsDecideWhetherTheClaimDoubles) {
    struct Case {
        std::vector<std::string> args;
        int diamonds;
    };
    for (const Case& c : {Case{{"--ads", "nofill"}, 20}, Case{{"--ads", "fail"}, 20}, Case{{"--ads-viewer", "close"}, 20}}) {
        // A directory per case, so each one plays the first level from the initial progress.
        test_support::TempDir own{"autoplay-ads"};
        std::vector<std::string> args{"--autoplay", "--levels", "1"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto run = quorbel(own, args);
        // Element 1 is the option's value, such as "nofill", and labels the failing case; each
        // case must therefore hold at least two arguments.
        ASSERT_EQ(run.exitCode, 0) << c.args[1] << ": " << run.err;
        const auto lines = levelLines(run.out);
        ASSERT_EQ(lines.size(), 1u) << run.out;
        EXPECT_EQ(lines[0].result, "finished") << c.args[1];
        EXPECT_EQ(lines[0].diamonds, c.diamonds) << c.args[1];
    }
}

TEST_F(AutoplayCommand, UsageAndReplayMistakesGiveAClearLine) {
    // --levels without --autoplay is refused, and the message has to name the option that is
    // absent.
    const auto noAutoplay = quorbel(data, {"--levels", "3"});
    EXPECT_NE(noAutoplay.exitCode, 0);
    EXPECT_NE(noAutoplay.err.find("--autoplay"), std::string::npos) << noAutoplay.err;
    // --autoplay cannot be combined with the single-level option.
    const auto both = quorbel(data, {"--autoplay", "--level", "2"});
    EXPECT_NE(both.exitCode, 0);
    // An unreadable recording ends with code 1 and a message that names the file.
    const auto missing = quorbel(data, {"--autoplay", "--replay", (data / "none.replay").string()});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("none.replay"), std::string::npos) << missing.err;

    test_support::TempDir scratch{"autoplay-short"};
    const std::string replay = (scratch / "one.replay").string();
    // Here the scratch directory serves as both the store and the place for the recording. The
    // replay below needs another directory, since this one has already advanced past the first
    // level.
    ASSERT_EQ(quorbel(scratch, {"--autoplay", "--levels", "1", "--record", replay}).exitCode, 0);
    test_support::TempDir fresh{"autoplay-short-fresh"};
    // Asks for two levels from a recording of one, which must end in an error that states how many
    // there are.
    const auto tooShort = quorbel(fresh, {"--autoplay", "--levels", "2", "--replay", replay});
    EXPECT_EQ(tooShort.exitCode, 1);
    EXPECT_NE(tooShort.err.find("the replay has only 1 levels"), std::string::npos) << tooShort.err;
    EXPECT_EQ(levelLines(tooShort.out).size(), 2u) << "the first level still plays";
}

}  // namespace
