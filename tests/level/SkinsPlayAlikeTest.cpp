// Every skin plays the same game: on shipped levels, held all the way and held in pulses, at
// the first levels' speed and past level 50's, every skin's run ends where skin 0's does, on
// the same frame and at the same distance. (Their colliders are one shape: SkinPrefabsTest
// holds each against the body it is drawn as.)

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "services/SkinTemplates.hpp"
#include "support/LevelFixture.hpp"

namespace {

struct RunCase {
    int level;
    int levelIncrement;
    /// Frames held then let go, repeated; 0 let go: held all the way.
    int held;
    int released;
    friend void PrintTo(const RunCase& c, std::ostream* os) {
        *os << "Level" << c.level << " at " << c.levelIncrement << ", " << c.held << "/" << c.released;
    }
};

class SkinsPlayAlike : public test_support::LevelFixture, public ::testing::WithParamInterface<RunCase> {
protected:
    /// How a run of `skin` ends: "hit" or "finish", its frame and distance.
    std::string runEnd(int skin) {
        settings.ads.fill = engine::AdFill::Never;
        const RunCase c = GetParam();
        loadShippedLevel(c.level, [&](quorbel::GameManager& gm) {
            gm.playerIndex = skin;
            gm.levelIncrement = c.levelIncrement;
        });
        const int limit = 60 * 120;
        int frame = 0;
        for (; frame < limit && !body().isGameOver && body().gameObject().activeSelf(); ++frame) {
            const int cycle = c.held + c.released;
            frames(1, c.released == 0 || frame % cycle < c.held);
        }
        std::ostringstream out;
        // A hit shatters the body: its object goes and the pieces take its place.
        out << (body().gameObject().activeSelf() ? "finish" : "hit")
            << " frame " << frame << " distance " << body().distanceTravelled;
        return out.str();
    }
};

TEST_P(SkinsPlayAlike, EverySkinsRunEndsWhereSkinZerosDoes) {
    const std::string first = runEnd(0);
    const std::size_t skins = quorbel::SkinTemplates::load(world()).size();
    ASSERT_EQ(skins, 13u);
    for (std::size_t skin = 1; skin < skins; ++skin) {
        EXPECT_EQ(runEnd(static_cast<int>(skin)), first) << "skin " << skin;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, SkinsPlayAlike,
                         ::testing::Values(RunCase{0, 0, 1, 0}, RunCase{12, 12, 1, 0}, RunCase{44, 150, 1, 0},
                                           RunCase{0, 0, 50, 25}, RunCase{27, 27, 40, 30}, RunCase{41, 60, 35, 20}));

}  // namespace
