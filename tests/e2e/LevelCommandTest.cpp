// `quorbel --headless --level N --hold-frames ...`: a scripted run of one level from the
// command line, with a line per second and the result last.

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "support/Process.hpp"
#include "support/TempDir.hpp"

namespace {

class LevelCommand : public ::testing::Test {
protected:
    test_support::ProcessResult quorbel(std::vector<std::string> args) {
        args.insert(args.begin(), {"--headless", "--network", "off", "--data-dir", data.path().string(), "--assets",
                                   QUORBEL_SOURCE_DIR "/assets"});
        return test_support::runProcess(QUORBEL_EXECUTABLE, args);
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
    const auto run = quorbel({"--level", "0", "--hold-frames", "0:3000"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto out = lines(run.out);
    ASSERT_GE(out.size(), 2u);
    const std::regex second(R"(t=\d+ speed=\d+ distance=\d+\.\d\d progress=-?\d\.\d{3} flash=-?\d+\.\d)");
    for (std::size_t i = 0; i + 1 < out.size(); ++i) EXPECT_TRUE(std::regex_match(out[i], second)) << out[i];
    // Held blindly, the body either meets an obstacle or (in a flash) reaches the finish.
    std::smatch m;
    ASSERT_TRUE(std::regex_match(out.back(), m, std::regex(R"(result: (finished|hit) distance=(\d+\.\d\d) progress=(.*))")))
        << out.back();
    EXPECT_GT(std::stod(m[2]), 10.0);
    if (m[1] == "finished") {
        EXPECT_EQ(m[3], "1.000");
    }
}

TEST_F(LevelCommand, NoHoldLeavesTheBodyWaitingAtTheStart) {
    const auto run = quorbel({"--level", "1", "--frames", "120"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto out = lines(run.out);
    ASSERT_EQ(out.size(), 3u) << run.out;  // t=1, t=2, result
    EXPECT_EQ(out.back(), "result: running distance=0.00 progress=0.000");
}

TEST_F(LevelCommand, ShortHoldsTravelPartOfTheWay) {
    const auto run = quorbel({"--level", "2", "--hold-frames", "0:60,120:180", "--frames", "300"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto out = lines(run.out);
    std::smatch m;
    ASSERT_TRUE(std::regex_match(out.back(), m, std::regex(R"(result: (?:running|hit) distance=(\d+\.\d\d) progress=(.*))")));
    EXPECT_GT(std::stod(m[1]), 20.0);
    EXPECT_LT(std::stod(m[2]), 0.5);
}

TEST_F(LevelCommand, BadInputGivesAClearLineAndAnError) {
    const auto badHolds = quorbel({"--level", "0", "--hold-frames", "10:5"});
    EXPECT_NE(badHolds.exitCode, 0);
    EXPECT_NE(badHolds.err.find("--hold-frames"), std::string::npos) << badHolds.err;
    const auto missing = quorbel({"--level", "321"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("Level321.json"), std::string::npos) << missing.err;
}

}  // namespace
