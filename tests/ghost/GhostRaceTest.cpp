// The ghost in a real level: the best run is kept with the level's result, played again beside
// the next run step for step, touches nothing, and marks the moments it is passed and beaten.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "ghost/ChallengeCode.hpp"
#include "ghost/GhostRace.hpp"
#include "ghost/GhostStore.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/store/PreferencesStore.hpp"
#include "support/LevelFixture.hpp"

namespace {

using quorbel::GhostRace;

/// Whether the pointer is held on frame `f` of a run.
using Pattern = std::function<bool(int)>;

class GhostRaceTest : public test_support::LevelFixture {
protected:
    /// Level0 with no obstacle group drawn: every pattern finishes, whatever the draw.
    void loadBareLevel(const std::function<void(quorbel::GameManager&)>& prepare = {}) {
        loadShippedLevel(0, [prepare](quorbel::GameManager& gm) {
            gm.obstacleTotalNumber = 0;
            if (prepare) prepare(gm);
        });
    }
    GhostRace& race() { return *GhostRace::race; }
    bool runOver() { return !level().isGameStart || body().isGameOver; }

    /// Plays the loaded level to its end by `held`; the body's distance after each step.
    std::vector<float> play(const Pattern& held, std::vector<float>* ghost = nullptr) {
        std::vector<float> distances;
        for (int f = 0; f < 6000 && (f == 0 || !runOver()); ++f) {  // frame 0 starts the run
            world().input().setPointerHeld(held(f));
            const int before = race().recorded().steps();
            session_->runFrames(1);
            if (race().recorded().steps() == before) continue;
            distances.push_back(body().distanceTravelled);
            if (ghost != nullptr && race().ghost() != nullptr) ghost->push_back(race().ghost()->distance());
        }
        session_->runFrames(2);  // the result is stored when the run ends
        return distances;
    }
    /// The level once more, from a released pointer (one held over a scene switch is not a press).
    void again() {
        frames(1, false);
        ASSERT_TRUE(world().loadSceneNow(quorbel::GameScenes::level(0)));
    }
    std::optional<quorbel::Challenge> kept() {
        return quorbel::GhostStore::load(game().preferences(), quorbel::GhostStore::key(0));
    }
};

const Pattern holdAll = [](int) { return true; };
// Runs, lets go twice (so it falls behind a run held all the way), runs on.
const Pattern dips = [](int f) { return f < 100 || (f >= 130 && f < 220) || f >= 260; };

TEST_F(GhostRaceTest, TheBestRunIsKeptAndRacesTheNextOneStepForStep) {
    loadBareLevel();
    const std::vector<float> first = play(dips);
    ASSERT_TRUE(body().isGameOver) << "the pattern should finish Level0";
    const auto stored = kept();
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->run.finished);
    EXPECT_EQ(stored->run.steps(), static_cast<int>(first.size()));
    EXPECT_LT(store().getString(quorbel::GhostStore::key(0), "").size(), 1024u);

    again();
    std::vector<float> ghost;
    const std::vector<float> second = play(holdAll, &ghost);
    // The ghost steps with every step of this run, where the first run was at that step.
    ASSERT_EQ(ghost.size(), second.size());
    for (std::size_t i = 0; i < second.size(); ++i) ASSERT_EQ(ghost[i], first[i]) << "step " << i;
    // Held all the way it finishes sooner: the new best, marked, replaces the ghost.
    ASSERT_TRUE(body().isGameOver);
    EXPECT_LT(second.size(), first.size());
    EXPECT_TRUE(race().bestBeaten());
    EXPECT_EQ(kept()->run.steps(), static_cast<int>(second.size()));
}

TEST_F(GhostRaceTest, AWorseRunLeavesTheBestAndPassingTheGhostIsMarked) {
    loadBareLevel();
    const std::vector<float> first = play(holdAll);
    const std::string best = store().getString(quorbel::GhostStore::key(0), "");
    ASSERT_FALSE(best.empty());

    // Two dips behind a ghost held all the way: it is never caught, and every one of its
    // steps is where the held run was.
    again();
    std::vector<float> ghost;
    play(dips, &ghost);
    ASSERT_GE(ghost.size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i) ASSERT_EQ(ghost[i], first[i]) << "step " << i;
    for (std::size_t i = first.size(); i < ghost.size(); ++i) ASSERT_EQ(ghost[i], first.back()) << "stopped at the finish";
    EXPECT_EQ(store().getString(quorbel::GhostStore::key(0), ""), best) << "a slower finish replaced the best";
    EXPECT_FALSE(race().bestBeaten());
    EXPECT_EQ(race().passes(), 0);
}

TEST_F(GhostRaceTest, TheGhostTouchesNothingAndIsMarkedWhenPassed) {
    loadBareLevel();
    play(dips);
    again();
    // Started late, this run trails the ghost, and passes it while the ghost dips.
    play([](int f) { return f >= 20; });
    ASSERT_NE(race().ghostObject(), nullptr);
    EXPECT_TRUE(race().ghostObject()->getComponentsInChildren<engine::Collider>(true).empty());
    EXPECT_GE(race().passes(), 1);
}

TEST_F(GhostRaceTest, AGhostLeftBehindGoesWhenTheRunEndsOneAheadStays) {
    const struct {
        const char* what;
        Pattern best;
        Pattern run;
        bool stays;
    } rows[] = {
        {"finished ahead of the ghost", dips, holdAll, false},
        {"finished after the ghost, which stands at the finish", holdAll, dips, true},
    };
    for (const auto& row : rows) {
        loadBareLevel();
        play(row.best);
        again();
        play(row.run);
        ASSERT_TRUE(body().isGameOver) << row.what;
        frames(120, false);  // the reward panel and the level-complete menu
        ASSERT_NE(race().ghostObject(), nullptr) << row.what;
        EXPECT_EQ(race().ghostObject()->activeSelf(), row.stays) << row.what;
    }
}

TEST_F(GhostRaceTest, SwitchedOffNoGhostRunsButTheBestIsStillKept) {
    loadBareLevel([](quorbel::GameManager& gm) { quorbel::GhostStore::setShown(gm.preferences(), false); });
    play(dips);
    again();
    play(holdAll);
    EXPECT_EQ(race().ghost(), nullptr);
    EXPECT_EQ(race().ghostObject(), nullptr);
    ASSERT_TRUE(kept());
    EXPECT_EQ(kept()->run.steps(), race().recorded().steps());
}

}  // namespace
