// Input timelines: the compact per-frame input of autoplay and replays.

#include <gtest/gtest.h>

#include "session/HoldSchedule.hpp"
#include "autoplay/InputTimeline.hpp"

namespace {

using quorbel::InputTimeline;

// One frame per character: '1' is held, anything else released.
InputTimeline fromFlags(const std::string& flags) {
    InputTimeline t;
    for (char c : flags) t.append(c == '1');
    return t;
}

// Runs alternate starting with released, so input held from the first frame needs a leading run of
// 0. Hold ranges exclude their end: "0011101" holds frames 2 to 4 and 6, written "2:5,6:7".
TEST(InputTimeline, KeepsEveryFrameAsAlternatingRuns) {
    struct Case {
        const char* flags;
        std::vector<long> runs;
        const char* holds;
    };
    for (const Case& c : {Case{"", {}, ""}, Case{"000", {3}, ""}, Case{"111", {0, 3}, "0:3"},
                          Case{"0011101", {2, 3, 1, 1}, "2:5,6:7"}, Case{"1000", {0, 1, 3}, "0:1"}}) {
        const InputTimeline t = fromFlags(c.flags);
        EXPECT_EQ(t.runs(), c.runs) << c.flags;
        EXPECT_EQ(t.holdRanges(), c.holds) << c.flags;
        EXPECT_EQ(t.frameCount(), static_cast<long>(std::string(c.flags).size())) << c.flags;
        for (long f = 0; f < t.frameCount(); ++f) EXPECT_EQ(t.held(f), c.flags[f] == '1') << c.flags << " frame " << f;
        // Frames outside the timeline, on either side, read as released.
        EXPECT_FALSE(t.held(-1));
        EXPECT_FALSE(t.held(t.frameCount()));
    }
}

TEST(InputTimeline, HoldRangesReadBackAsTheSameSchedule) {
    const InputTimeline t = fromFlags("0111001111110");
    std::string error;
    auto schedule = quorbel::HoldSchedule::parse(t.holdRanges(), error);
    ASSERT_TRUE(schedule) << error;
    // The ranges 1:4 and 6:12 do not show the released last frame, so the count of 13 has to be
    // passed along.
    EXPECT_EQ(InputTimeline::fromSchedule(*schedule, t.frameCount()), t);
    EXPECT_EQ(t.heldFrames(), 9);
}

TEST(InputTimeline, TruncateKeepsTheFirstFrames) {
    InputTimeline t = fromFlags("0011100111");
    // The cut falls inside the held run of frames 2 to 4, so that run has to be shortened, not
    // just dropped.
    t.truncate(4);
    EXPECT_EQ(t, fromFlags("0011"));
    t.truncate(10);  // longer than it is: unchanged
    EXPECT_EQ(t, fromFlags("0011"));
    t.truncate(0);
    EXPECT_EQ(t.frameCount(), 0);
}

TEST(InputTimeline, FromRunsRejectsEmptyAndNegativeRuns) {
    std::string error;
    auto ok = InputTimeline::fromRuns({0, 4, 2}, error);
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(*ok, fromFlags("111100"));
    // Only the first run may be 0; a later one, as in {0, 3, 0, 1}, is refused.
    for (const std::vector<long>& bad : {std::vector<long>{-1}, {2, 0}, {0, 3, 0, 1}, {1, -5}}) {
        // Cleared so that an earlier case's message cannot satisfy the check below.
        error.clear();
        EXPECT_FALSE(InputTimeline::fromRuns(bad, error)) << bad.size();
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
