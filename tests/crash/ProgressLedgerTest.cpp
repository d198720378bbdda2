// The ledger that judges the store after a kill: a checker that waves everything through
// would make the kill test worthless, so its verdicts are pinned on small histories.

#include <gtest/gtest.h>

#include "crash/ProgressLedger.hpp"

namespace {

using namespace crash_test;

// Fits a start of LevelIncrement 2 and score 130: level 3 is 2 + 1, the payment of 40 is two
// credits of 20, and the total is 130 + 40 = 170.
constexpr const char* oneLevel =
    "reward level 3 scene=Level2 +20\n"
    "level 3 scene=Level2 result=finished frames=700 diamonds=+40 total=170 real=1 model=5 rss=20.0MiB\n";

// One history: the output is fed to a ledger, then the stored values are judged against it.
struct Case {
    const char* name;
    std::string output;
    Progress stored;
    Verdict expected;
};

// Accepted and refused values sit close together, so a rule that becomes too loose or too strict
// shows. With a reward of 20 pending, for example, 150 and 170 pass while 160 is corrupt.
TEST(ProgressLedger, JudgesTheStoreAgainstWhatTheGameReported) {
    // The skin fields keep their defaults, skin 0 owned and selected, so they pass validSkins and
    // the other cases turn on level and score alone.
    const Progress start{.levelIncrement = 2, .score = 130};
    const Case cases[] = {
        {"nothing printed, nothing stored", "", start, Verdict::Consistent},
        {"a level reported, its advance not yet stored", oneLevel, {.levelIncrement = 2, .score = 170}, Verdict::Consistent},
        {"a level reported and advanced", oneLevel, {.levelIncrement = 3, .score = 170}, Verdict::Consistent},
        {"the first credit in flight", "reward level 3 scene=Level2 +20\n", {.levelIncrement = 2, .score = 150},
         Verdict::Consistent},
        {"both credits in flight", "reward level 3 scene=Level2 +20\n", {.levelIncrement = 2, .score = 170},
         Verdict::Consistent},
        {"a cut-off last line counts for nothing", "reward level 3 scene=Level2 +2", start, Verdict::Consistent},
        {"a reported credit gone", oneLevel, {.levelIncrement = 2, .score = 130}, Verdict::Lost},
        {"the level went back", "", {.levelIncrement = 1, .score = 130}, Verdict::Lost},
        {"a credit with no reward shown", "", {.levelIncrement = 2, .score = 150}, Verdict::Corrupt},
        {"a credit of the wrong size", "reward level 3 scene=Level2 +20\n", {.levelIncrement = 2, .score = 160},
         Verdict::Corrupt},
        {"an advance with no level reported", "", {.levelIncrement = 3, .score = 130}, Verdict::Corrupt},
        {"two advances for one level", oneLevel, {.levelIncrement = 4, .score = 170}, Verdict::Corrupt},
        {"a total that is not the sum",
         "reward level 3 scene=Level2 +20\n"
         "level 3 scene=Level2 result=finished frames=700 diamonds=+40 total=180 real=1 model=5 rss=20.0MiB\n",
         {.levelIncrement = 3, .score = 180}, Verdict::Corrupt},
        {"a skin that is not owned", "", {.levelIncrement = 2, .score = 130, .playerSkinIndex = 1, .playerIndex = 4},
         Verdict::Corrupt},
        {"skin 0 not owned", "", {.levelIncrement = 2, .score = 130, .playerSkinIndex = 2, .playerIndex = 1},
         Verdict::Corrupt},
    };
    for (const Case& c : cases) {
        // A new ledger per case, since pending rewards and contradictions would otherwise carry
        // over into the next history.
        ProgressLedger ledger(start);
        ledger.read(c.output);
        std::string why;
        // A failed expectation does not stop the loop, so one run reports all the wrong verdicts.
        // The case name tells them apart, and why gives the ledger's reason, which is empty when
        // it found the store consistent.
        EXPECT_EQ(ledger.judge(c.stored, why), c.expected) << c.name << ": " << why;
    }
}

}  // namespace
