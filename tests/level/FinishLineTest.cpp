// The finish ends every run that reaches it, whatever the body's size and speed.

#include <gtest/gtest.h>

#include "support/LevelFixture.hpp"

namespace {

class FinishLine : public test_support::LevelFixture {};

struct FinishCase {
    int skin;
    int levelIncrement;
    friend void PrintTo(const FinishCase& c, std::ostream* os) { *os << "skin " << c.skin << " at " << c.levelIncrement; }
};

class FinishAtSpeed : public FinishLine, public ::testing::WithParamInterface<FinishCase> {};

// At the fastest levels one frame carries a body most of the way across the finish's trigger
// (the ladybird, skin 4, was once a tenth of the others and went across and out again in one
// frame, which no contact reports).
TEST_P(FinishAtSpeed, EveryRunThatReachesTheFinishEndsThere) {
    settings.ads.fill = engine::AdFill::Never;
    for (float length : {40.0f, 47.3f, 61.9f, 83.1f}) {
        loadLevel(straightLevel(length), [](quorbel::GameManager& gm) {
            gm.playerIndex = GetParam().skin;
            gm.levelIncrement = GetParam().levelIncrement;
        });
        frames(1, false);
        world().input().setPointerHeld(true);
        ASSERT_TRUE(until([&] { return body().isGameOver || body().distanceTravelled > length + 5.0f; }, 60 * 20));
        EXPECT_TRUE(body().isGameOver) << "the body ran past the finish of a road of " << length;
        ASSERT_TRUE(until([&] { return level().finishMenu->activeSelf(); }, 240)) << length;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, FinishAtSpeed,
                         ::testing::Values(FinishCase{0, 100000}, FinishCase{4, 0}, FinishCase{4, 100000}));

}  // namespace
