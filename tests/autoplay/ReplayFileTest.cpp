// Replay files: text that round-trips, and a clear line for anything that is not a replay.

#include <gtest/gtest.h>

#include "autoplay/ReplayFile.hpp"
#include "support/TempDir.hpp"

namespace {

using quorbel::ReplayFile;

// The first level's runs add up to 812 of its 900 frames, the second's to exactly 50, so input
// shorter than its level is covered as well as input that fills it. The results of fromRuns are
// dereferenced unchecked, so the runs here must stay valid.
ReplayFile sample() {
    ReplayFile r;
    r.seed = 18446744073709551615ull;  // the largest seed survives as text
    std::string error;
    r.levels.push_back({0, 900, *quorbel::InputTimeline::fromRuns({0, 300, 12, 500}, error)});
    r.levels.push_back({40, 50, *quorbel::InputTimeline::fromRuns({7, 43}, error)});
    return r;
}

TEST(ReplayFile, TextNamesTheVersionAndRoundTrips) {
    const ReplayFile r = sample();
    const std::string text = r.text();
    // The whole text is compared, so any change to the written format, even in spacing or line
    // order, fails here.
    EXPECT_EQ(text,
              "quorbel-replay 1\nseed 18446744073709551615\nlevel 0 frames 900\ninput 0 300 12 500\n"
              "level 40 frames 50\ninput 7 43\n");
    std::string error;
    auto back = ReplayFile::parse(text, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->seed, r.seed);
    ASSERT_EQ(back->levels.size(), 2u);
    EXPECT_EQ(back->levels[1].level, 40);
    EXPECT_EQ(back->levels[1].frames, 50);
    EXPECT_EQ(back->levels[0].input, r.levels[0].input);
}

TEST(ReplayFile, SavesAndLoadsAFile) {
    test_support::TempDir dir{"replay"};
    std::string error;
    ASSERT_TRUE(sample().save(dir / "run.replay", error)) << error;
    auto back = ReplayFile::load(dir / "run.replay", error);
    ASSERT_TRUE(back) << error;
    // Comparing the texts covers everything the format writes without listing the fields.
    EXPECT_EQ(back->text(), sample().text());
    EXPECT_FALSE(ReplayFile::load(dir / "missing.replay", error));
    EXPECT_NE(error.find("missing.replay"), std::string::npos) << error;
}

// Each message is matched by a fragment, so the wording around it can change freely, while the
// line numbers, counted from 1, and the quoted entries are fixed.
TEST(ReplayFile, RefusesWhatIsNotAReplayWithTheLine) {
    struct Case {
        const char* text;
        const char* says;
    };
    // The numbers are chosen to break one rule at a time: "input 3 4" makes 7 frames where the
    // level has 5, and "input 1 0 1" has an empty second run. In the overflow case the two largest
    // counts plus 2 make 2 to the power 64, which wraps to 0 in 64 bits, so a plain sum would seem
    // to fit the 5 frames.
    for (const Case& c : {
             Case{"", "empty"},
             Case{"hello\nseed 1\n", "line 1: not a quorbel replay"},
             Case{"quorbel-replay 2\nseed 1\n", "version 2"},
             Case{"quorbel-replay 1\nlevel 0 frames 5\ninput 5\n", "no \"seed\""},
             Case{"quorbel-replay 1\nseed x\n", "line 2"},
             Case{"quorbel-replay 1\nseed 1\ninput 3\n", "line 3: \"input\" must follow"},
             Case{"quorbel-replay 1\nseed 1\nlevel 0 frames 5\n", "no input line"},
             Case{"quorbel-replay 1\nseed 1\nlevel 0 frames 5\nlevel 1 frames 5\n", "line 4: level 0 has no input"},
             Case{"quorbel-replay 1\nseed 1\nlevel 0 frames 5\ninput 3 4\n", "past the level's 5 frames"},
             Case{"quorbel-replay 1\nseed 1\nlevel 0 frames 5\ninput 1 0 1\n", "run 2"},
             Case{"quorbel-replay 1\nseed 1\nlevel -1 frames 5\ninput 1\n", "level N frames F"},
             Case{"quorbel-replay 1\nseed 1\nspeed 3\n", "unknown entry \"speed\""},
             // Counts whose sum would wrap past the largest long, and a frame count beyond any run.
             Case{"quorbel-replay 1\nseed 1\nlevel 0 frames 5\ninput 9223372036854775807 9223372036854775807 2\n",
                  "add up to more than"},
             Case{"quorbel-replay 1\nseed 1\nlevel 0 frames 9223372036854775807\ninput 1\n", "level N frames F"},
         }) {
        // Fresh for each case, so a message can only come from its own parse.
        std::string error;
        EXPECT_FALSE(ReplayFile::parse(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.text << " -> " << error;
    }
}

TEST(ReplayFile, IgnoresCommentsAndBlankLines) {
    std::string error;
    // The seed line ends in a carriage return as well, which must not spoil the number.
    auto r = ReplayFile::parse("quorbel-replay 1\n\n# by hand\nseed 3\r\nlevel 2 frames 4\ninput 4\n", error);
    ASSERT_TRUE(r) << error;
    EXPECT_EQ(r->seed, 3u);
    // The single run of 4 is all released, yet still counts as 4 frames; at() throws if no level
    // was read.
    EXPECT_EQ(r->levels.at(0).input.frameCount(), 4);
}

}  // namespace
