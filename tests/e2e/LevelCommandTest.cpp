// `quorbel --headless --level N --hold-frames ...`: a scripted run of one level from the
// command line, with a line per second and the result last.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "support/Process.hpp"
#include "support/TempDir.hpp"

namespace {

class LevelCommand : public ::testing::Test {
protected:
    test_support::ProcessResult quorbel(std::vector<std::string> args) {
        args.insert(args.begin(), "--headless");
        return game(std::move(args), data);
    }
    /// The game in a window, on its own progress; the GL driver keeps allocations past exit
    /// that the leak check can't attribute.
    test_support::ProcessResult windowed(std::vector<std::string> args, const test_support::TempDir& progress) {
        test_support::ProcessSettings settings;
        settings.add = {"ASAN_OPTIONS=detect_leaks=0:abort_on_error=1"};
        settings.timeoutSeconds = 300;
        return game(std::move(args), progress, settings);
    }
    static test_support::ProcessResult game(std::vector<std::string> args, const test_support::TempDir& progress,
                                            const test_support::ProcessSettings& settings = {}) {
        // A fixed seed: without one every launch draws its own obstacle sets, and these runs
        // must meet the same obstacles every time.
        args.insert(args.begin(), {"--network", "off", "--seed", "1", "--data-dir", progress.path().string(), "--assets",
                                   QUORBEL_SOURCE_DIR "/assets"});
        return test_support::runProcess(QUORBEL_EXECUTABLE, args, settings);
    }
    /// A once-a-second line: "t=<s> speed=<v> distance=<d> progress=<p> flash=<m>".
    static bool isSecondLine(const std::string& line) {
        int t = 0, speed = 0;
        float distance = 0, progress = 0, flash = 0;
        char tail = 0;
        return std::sscanf(line.c_str(), "t=%d speed=%d distance=%f progress=%f flash=%f%c", &t, &speed, &distance,
                           &progress, &flash, &tail) == 5;
    }
    struct Result {
        std::string outcome;
        float distance = -1;
        std::string progress;
    };
    /// Parses "result: <outcome> distance=<d> progress=<p>"; empty outcome when it is not one.
    static Result result(const std::string& line) {
        char outcome[16] = {};
        char progress[16] = {};
        Result r;
        if (std::sscanf(line.c_str(), "result: %15s distance=%f progress=%15s", outcome, &r.distance, progress) == 3) {
            r.outcome = outcome;
            r.progress = progress;
        }
        return r;
    }
    static std::vector<std::string> lines(const std::string& text) {
        std::vector<std::string> out;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }
    test_support::TempDir data{"levelcmd"};
};

TEST_F(LevelCommand, HoldingAllTheWayEndsTheRunAndReportsEverySecond) {
    // One hold over frames 0 to 3000 with no frame limit given, so the run has to end by itself.
    const auto run = quorbel({"--level", "0", "--hold-frames", "0:3000"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto out = lines(run.out);
    ASSERT_GE(out.size(), 2u);
    // Stops before the last line, which is the result. Writing i + 1 < size() avoids the
    // wrap-around that size() - 1 has on an empty list.
    for (std::size_t i = 0; i + 1 < out.size(); ++i) EXPECT_TRUE(isSecondLine(out[i])) << out[i];
    // Held blindly, the body either meets an obstacle or (in a flash) reaches the finish.
    const Result r = result(out.back());
    EXPECT_TRUE(r.outcome == "finished" || r.outcome == "hit") << out.back();
    EXPECT_GT(r.distance, 10.0f);
    if (r.outcome == "finished") {
        EXPECT_EQ(r.progress, "1.000");
    }
}

// With no hold the body must not move at all. The 120 frames give two second lines, so the run
// counts 60 frames to a second.
TEST_F(LevelCommand, NoHoldLeavesTheBodyWaitingAtTheStart) {
    const auto run = quorbel({"--level", "1", "--frames", "120"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto out = lines(run.out);
    ASSERT_EQ(out.size(), 3u) << run.out;  // t=1, t=2, result
    EXPECT_EQ(out.back(), "result: running distance=0.00 progress=0.000");
}

TEST_F(LevelCommand, ShortHoldsTravelPartOfTheWay) {
    // The first level: its first door stands open for a run that holds from the start.
    const auto run = quorbel({"--level", "0", "--hold-frames", "0:60,120:180", "--frames", "300"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto out = lines(run.out);
    const Result r = result(out.back());
    EXPECT_TRUE(r.outcome == "running" || r.outcome == "hit") << out.back();
    EXPECT_GT(r.distance, 20.0f);
    EXPECT_LT(std::stof(r.progress), 0.5f);
}

TEST_F(LevelCommand, TraceWritesEveryFrameAndFollowsThePiecesAfterAHit) {
    // From level 2 on, holding blindly runs into a shut door.
    const std::string file = (data.path() / "trace.jsonl").string();
    const auto run = quorbel({"--level", "2", "--hold-frames", "0:3000", "--trace", file});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(result(lines(run.out).back()).outcome, "hit") << run.out;
    std::ifstream in(file);
    long expectedFrame = 0;
    long hitFrame = -1;
    long lastFrame = -1;
    for (std::string text; std::getline(in, text); ++expectedFrame) {
        const auto line = nlohmann::json::parse(text);
        ASSERT_EQ(line.at("frame").get<long>(), expectedFrame);
        for (const char* member : {"speed", "distance", "progress", "meter"}) {
            ASSERT_TRUE(line.at(member).is_number()) << member;
        }
        ASSERT_TRUE(line.at("flashed").is_boolean());
        ASSERT_EQ(line.at("body").size(), 3u);
        const auto state = line.at("state").get<std::string>();
        if (state == "running") {
            EXPECT_EQ(hitFrame, -1) << "running again after the hit, frame " << expectedFrame;
            EXPECT_FALSE(line.contains("pieces"));
        } else {
            ASSERT_EQ(state, "hit") << text;
            if (hitFrame < 0) hitFrame = expectedFrame;
            ASSERT_EQ(line.at("pieces").size(), 64u);
            for (const auto& piece : line.at("pieces")) ASSERT_EQ(piece.size(), 3u);
        }
        lastFrame = expectedFrame;
    }
    ASSERT_GT(hitFrame, 0);
    EXPECT_EQ(lastFrame - hitFrame, 180) << "the trace follows the pieces 3 s past the hit";
}

TEST_F(LevelCommand, AWindowPlaysScriptedHoldsFrameForFrameAsHeadless) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
    // Three presses and two let-goes through level 0 (which a held run finishes, so any draw
    // of it does): the finish, in the window as headless.
    const std::vector<std::string> run = {"--level", "0", "--hold-frames", "0:100,112:330,345:900", "--frames", "860"};
    const std::string headlessFile = (data.path() / "headless.jsonl").string();
    auto headlessArgs = run;
    headlessArgs.insert(headlessArgs.end(), {"--trace", headlessFile});
    const auto headless = quorbel(headlessArgs);
    ASSERT_EQ(headless.exitCode, 0) << headless.err;
    ASSERT_EQ(result(lines(headless.out).back()).outcome, "finished") << headless.out;

    test_support::TempDir windowData{"levelwin"};
    const std::string windowFile = (windowData.path() / "window.jsonl").string();
    auto windowArgs = run;
    windowArgs.insert(windowArgs.end(), {"--trace", windowFile, "--mute"});
    const auto window = windowed(windowArgs, windowData);
    ASSERT_EQ(window.exitCode, 0) << window.err;

    const auto expected = lines(test_support::readWhole(headlessFile));
    const auto seen = lines(test_support::readWhole(windowFile));
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) ASSERT_EQ(seen[i], expected[i]) << "frame " << i;
}

TEST_F(LevelCommand, TraceNeedsALevelAndAWritableFile) {
    const auto noLevel = quorbel({"--trace", (data.path() / "t.jsonl").string(), "--frames", "1"});
    EXPECT_NE(noLevel.exitCode, 0);
    EXPECT_NE(noLevel.err.find("--level"), std::string::npos) << noLevel.err;
    const auto unwritable = quorbel({"--level", "1", "--frames", "5", "--trace", (data.path() / "no/such/t.jsonl").string()});
    EXPECT_EQ(unwritable.exitCode, 1);
    EXPECT_NE(unwritable.err.find("--trace"), std::string::npos) << unwritable.err;
}

TEST_F(LevelCommand, BadInputGivesAClearLineAndAnError) {
    const auto badHolds = quorbel({"--level", "0", "--hold-frames", "10:5"});
    EXPECT_NE(badHolds.exitCode, 0);
    EXPECT_NE(badHolds.err.find("--hold-frames"), std::string::npos) << badHolds.err;
    // Past the last level file: a mistake on the command line, with the range there is.
    const auto missing = quorbel({"--level", "321"});
    EXPECT_EQ(missing.exitCode, 64);
    EXPECT_NE(missing.err.find("--level 321: the game's levels are 0 to "), std::string::npos) << missing.err;
}

}  // namespace
