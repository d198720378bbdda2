// The log keeps information and error lines for tests and tools to read, writes each to its
// sink, and keeps only the newest lines once full.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/core/Log.hpp"

namespace {

using engine::Log;
using engine::LogLevel;
using ::testing::ElementsAre;

// Checks that stored lines can be read back by level or searched by text, and that the sink gets
// the same lines in the order they were logged. The error is logged between two information lines,
// so each level's list must be filtered and still keep its order. A search without a level also
// finds information lines.
TEST(Log, KeepsLinesByLevelAndWritesThemToTheSink) {
    Log log;
    std::vector<std::pair<LogLevel, std::string>> written;
    log.setSink([&](LogLevel level, std::string_view text) { written.emplace_back(level, std::string(text)); });
    log.info("loaded 12 skins");
    log.error("Level3.json: \"anchors\" must be a list");
    log.info("scene Home");

    EXPECT_THAT(log.linesOf(LogLevel::Info), ElementsAre("loaded 12 skins", "scene Home"));
    EXPECT_THAT(log.linesOf(LogLevel::Error), ElementsAre("Level3.json: \"anchors\" must be a list"));
    EXPECT_TRUE(log.contains("Level3", LogLevel::Error));
    EXPECT_FALSE(log.contains("Level3", LogLevel::Info));
    EXPECT_TRUE(log.contains("skins"));
    EXPECT_FALSE(log.contains("absent"));
    ASSERT_EQ(written.size(), 3u);
    EXPECT_EQ(written[1], std::make_pair(LogLevel::Error, std::string("Level3.json: \"anchors\" must be a list")));

    log.clear();
    EXPECT_TRUE(log.lines().empty());
}

TEST(Log, KeepsOnlyTheNewestLinesAndAnEmptySinkWritesNowhere) {
    Log log(3);
    log.setSink({});
    for (int i = 0; i < 5; ++i) log.info("line " + std::to_string(i));
    ASSERT_EQ(log.lines().size(), 3u);
    EXPECT_EQ(log.lines().front().text, "line 2");
    EXPECT_EQ(log.lines().back().text, "line 4");
}

}  // namespace
