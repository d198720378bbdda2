// `quorbel --headless --level N --record FILE` and `--replay FILE`: a scripted level run
// written as seed and per-frame input, and played back to the same lines.

#include <gtest/gtest.h>

#include <fstream>

#include "support/Process.hpp"
#include "support/TempDir.hpp"

namespace {

// Runs the game executable as a child process and judges it only by exit code, stdout, stderr and
// the recorded file. A test first records into a scratch directory, then hands that file to a
// second process, so nothing in memory carries over between the two runs.
class ReplayCommand : public ::testing::Test {
protected:
    test_support::ProcessResult quorbel(const test_support::TempDir& data, std::vector<std::string> args) {
        args.insert(args.begin(), {"--headless", "--network", "off", "--data-dir", data.path().string(), "--assets",
                                   QUORBEL_SOURCE_DIR "/assets"});
        return test_support::runProcess(QUORBEL_EXECUTABLE, args);
    }
    static std::string lastLine(const std::string& text) {
        // Trailing newlines are skipped first: "a\nb\n" gives end 2 and start 1, hence "b". Empty
        // text gives npos for both, and the length wraps to 0.
        const auto end = text.find_last_not_of('\n');
        const auto start = text.rfind('\n', end);
        return text.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1) + 1);
    }
    test_support::TempDir scratch{"replay-cmd"};
};

TEST_F(ReplayCommand, ARecordedRunReplaysToTheSameLinesAndDistance) {
    const std::string file = (scratch / "run.replay").string();
    test_support::TempDir first{"replay-first"};
    const auto recorded =
        quorbel(first, {"--level", "6", "--seed", "7", "--hold-frames", "0:40,55:130,150:900", "--record", file});
    ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
    const std::string text = test_support::readWhole(file);
    EXPECT_EQ(text.rfind("quorbel-replay 1\nseed 7\nlevel 6 frames ", 0), 0u) << text;
    // Run lengths alternate released and held, starting with released: 0 up, 40 down, 15 up (40 to
    // 55), 75 down (55 to 130), 20 up (130 to 150).
    EXPECT_NE(text.find("\ninput 0 40 15 75 20 "), std::string::npos) << text;

    // A fresh store and no seed or holds on the command line: all of it comes from the file.
    test_support::TempDir second{"replay-second"};
    const auto replayed = quorbel(second, {"--level", "6", "--replay", file});
    ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
    EXPECT_EQ(replayed.out, recorded.out);
    // Two empty outputs would also compare equal, so a result line is required as well.
    EXPECT_EQ(lastLine(replayed.out).rfind("result: ", 0), 0u) << replayed.out;
}

TEST_F(ReplayCommand, AReplayOfAnotherLevelIsRefused) {
    const std::string file = (scratch / "level2.replay").string();
    ASSERT_EQ(quorbel(scratch, {"--level", "2", "--frames", "30", "--record", file}).exitCode, 0);
    const auto other = quorbel(scratch, {"--level", "3", "--replay", file});
    // The exit code tells the refusals apart: 64 for a readable replay of another level, 1 for an
    // unsupported format version.
    EXPECT_EQ(other.exitCode, 64);
    EXPECT_NE(other.err.find("not a replay of Level3"), std::string::npos) << other.err;
    test_support::TempDir junk{"replay-junk"};
    const std::string bad = (junk / "bad.replay").string();
    { std::ofstream(bad) << "quorbel-replay 9\nseed 1\n"; }
    // The temporary stream closed at the end of its statement, so the child finds the whole file
    // on disk.
    const auto refused = quorbel(scratch, {"--level", "2", "--replay", bad});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("version 9"), std::string::npos) << refused.err;
}

}  // namespace
