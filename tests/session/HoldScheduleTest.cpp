// Hold schedules of scripted runs.

#include <gtest/gtest.h>

#include "session/HoldSchedule.hpp"

namespace {

using quorbel::HoldSchedule;

// Parses comma-separated ranges that include their first frame and exclude their last: "0:3" holds
// frames 0, 1 and 2. Empty text is a valid schedule, not an error.
TEST(HoldSchedule, HoldsFromAUpToB) {
    std::string error;
    auto s = HoldSchedule::parse("0:3,10:12", error);
    ASSERT_TRUE(s) << error;
    for (long f : {0L, 1L, 2L, 10L, 11L}) EXPECT_TRUE(s->held(f)) << f;
    for (long f : {3L, 9L, 12L, 100L}) EXPECT_FALSE(s->held(f)) << f;
    EXPECT_TRUE(HoldSchedule::parse("", error).has_value());
}

TEST(HoldSchedule, RejectsMalformedRanges) {
    // "5:5" would hold nothing, and the last number does not fit a 64-bit integer.
    for (const char* bad : {"5", "5:", ":5", "5:5", "6:5", "-1:4", "1:4,", "a:b", "1:4;5:6", "1:99999999999999999999"}) {
        std::string error;
        EXPECT_FALSE(HoldSchedule::parse(bad, error).has_value()) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

}  // namespace
