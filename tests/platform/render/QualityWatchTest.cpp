// The quality watch steps down one level a stretch when most of its frames run late, never for
// a few late frames, and never back up.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/render/QualityWatch.hpp"

namespace {

using engine::RenderQuality;

struct Case {
    const char* what;
    /// Frame times, repeated to the length of the run.
    std::vector<double> pattern;
    // Need not be a multiple of the pattern's length, since the replay index wraps round.
    int frames;
    // Also read as a number, the count of steps expected, so the test relies on Full, Reduced and
    // Low being 0, 1 and 2.
    RenderQuality expected;
};

TEST(QualityWatch, StepsDownAStretchAtATimeWhenMostFramesRunLate) {
    constexpr double onTime = 0.010;
    constexpr double late = 0.030;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // With a stretch of 90, half late is 45 frames and must not step, while two in three is 60 and
    // must. The 1000-frame run spans eleven whole stretches yet may step only twice, as Low is the
    // floor.
    const Case cases[] = {
        {"every frame on time", {onTime}, 400, RenderQuality::Full},
        {"a late frame in ten", {late, onTime, onTime, onTime, onTime, onTime, onTime, onTime, onTime, onTime}, 400,
         RenderQuality::Full},
        {"exactly half late", {late, onTime}, 400, RenderQuality::Full},
        {"every frame late, one stretch short", {late}, 89, RenderQuality::Full},
        {"every frame late, one stretch", {late}, 90, RenderQuality::Reduced},
        {"two late frames in three, two stretches", {late, late, onTime}, 180, RenderQuality::Low},
        {"every frame late, long after", {late}, 1000, RenderQuality::Low},
        {"a time nobody could read counts late", {nan}, 90, RenderQuality::Reduced},
    };
    for (const Case& c : cases) {
        // A fresh watch for each case, so no frames or level carry over from the one before.
        engine::QualityWatch watch({.budgetSeconds = 0.02, .stretch = 90});
        int steps = 0;
        for (int i = 0; i < c.frames; ++i) steps += watch.take(c.pattern[static_cast<std::size_t>(i) % c.pattern.size()]) ? 1 : 0;
        EXPECT_EQ(watch.quality(), c.expected) << c.what;
        // Catches a watch that reaches the right level but reports a step more than once, or goes
        // on reporting at Low.
        EXPECT_EQ(steps, static_cast<int>(c.expected)) << c.what << ": one report a step";
    }
}

TEST(QualityWatch, NeverStepsBackUpOnceFramesAreOnTimeAgain) {
    engine::QualityWatch watch({.budgetSeconds = 0.02, .stretch = 10});
    // Exactly one stretch, so one step: the watch is left at Reduced, with a level free on either
    // side.
    for (int i = 0; i < 10; ++i) watch.take(0.05);
    ASSERT_EQ(watch.quality(), RenderQuality::Reduced);
    // Fifty whole stretches on time, ample chance for a wrong step up to show.
    for (int i = 0; i < 500; ++i) watch.take(0.001);
    EXPECT_EQ(watch.quality(), RenderQuality::Reduced);
}

}  // namespace
