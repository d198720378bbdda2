// Level progression: the obstacle set, the level sequence with its cap, the interstitial
// cadence, and the scene switches.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/ui/UIText.hpp"
#include "support/LevelFixture.hpp"

namespace {

// Plays the shipped levels in sequence and checks what is carried from one to the next. Tests
// drive the LevelManager through changeLevel, NextLevel, restartGame or gotohome, then compare the
// GameManager, the store and the loaded scene. The controller is replaced with each scene while
// the GameManager lives on, so counters and the drawn obstacle set are read from the latter. A
// scene switch takes effect at the end of a frame, so frames must be stepped before the new
// controller is looked at. NextLevel adds the interstitial step in front of the level change.
class Progression : public test_support::LevelFixture {
protected:
    // Collects the indexes in ascending order, so the result can be compared directly with a
    // sorted copy of the stored set.
    std::vector<int> shownObstacles() {
        std::vector<int> shown;
        for (std::size_t i = 0; i < level().Obstacles->childCount(); ++i) {
            if (level().Obstacles->child(i).activeSelf()) shown.push_back(static_cast<int>(i));
        }
        return shown;
    }
    /// Completes the current level through changeLevel and waits for the next scene.
    void advance() {
        const engine::Ref<quorbel::LevelManager> before = quorbel::LevelManager::manager;
        level().changeLevel();
        frames(2, false);
        // The old controller must be gone with its scene, which its reference shows by testing
        // false. The static manager must by then point at the new one.
        ASSERT_FALSE(before);
        ASSERT_TRUE(quorbel::LevelManager::manager);
    }
};

TEST_F(Progression, NineOfTwelveObstaclesAreDrawnStoredAndShownAgainOnARestart) {
    loadShippedLevel(0);
    frames(1, false);
    const auto shown = shownObstacles();
    ASSERT_EQ(level().Obstacles->childCount(), 12u);
    EXPECT_EQ(shown.size(), 9u);
    std::vector<int> stored = game().getObstecleNumber();
    EXPECT_EQ(stored.size(), 9u);
    // The stored order need not be ascending. Sorting puts any repeated index next to its twin for
    // adjacent_find and matches the order of shownObstacles.
    std::sort(stored.begin(), stored.end());
    EXPECT_EQ(std::adjacent_find(stored.begin(), stored.end()), stored.end()) << "drawn indexes repeat";
    EXPECT_EQ(stored, shown);
    EXPECT_TRUE(world().log().contains("<><<> 12"));
    const int colour = game().colorIndex;
    // A restart must reuse the stored set. Nine of twelve can be drawn in 220 ways, so a fresh
    // draw would hardly ever match by chance.
    level().restartGame();
    frames(2, false);
    EXPECT_EQ(shownObstacles(), shown);
    EXPECT_EQ(game().colorIndex, colour);
    EXPECT_TRUE(level().isRewordShow);
}

TEST_F(Progression, AnObstacleTotalAtOrAboveTheCountShowsAllAndStoresNothing) {
    // With 12 obstacles and a total of 12 there is nothing to choose, so no set is drawn and the
    // key is not written.
    loadShippedLevel(0, [](quorbel::GameManager& gm) { gm.obstacleTotalNumber = 12; });
    frames(1, false);
    EXPECT_EQ(shownObstacles().size(), 12u);
    EXPECT_FALSE(store().has("obstecleNumber"));
}

TEST_F(Progression, StoredIndexesPastTheContainerAreSkipped) {
    // Valid indexes are 0 to 11. 50 and -3 are dropped without a replacement being drawn, so just
    // two obstacles show instead of nine.
    loadShippedLevel(0, [](quorbel::GameManager& gm) { gm.setObstecleNumber({0, 50, -3, 2}); });
    frames(1, false);
    EXPECT_EQ(shownObstacles(), (std::vector<int>{0, 2}));
}

TEST_F(Progression, ChangeLevelAdvancesStoresAndDrawsANewSetAndTheme) {
    loadShippedLevel(0, [](quorbel::GameManager& gm) {
        gm.setColors(R"([{"background":"#111111"},{"background":"#222222"},{"background":"#333333"}])");
        gm.totalLevel = 5;  // 0..4, then 40 again and again
    });
    frames(1, false);
    advance();
    EXPECT_TRUE(world().log().contains("<> 1"));
    EXPECT_EQ(world().sceneName(), "Level1");
    EXPECT_EQ(store().getInt("Level", -1), 1);
    EXPECT_EQ(store().getInt("LevelIncrement", -1), 1);
    EXPECT_EQ(game().levelIncrement, 1);
    EXPECT_EQ(level().currentLevelNumber->text, "2");
    EXPECT_EQ(game().getObstecleNumber().size(), 9u);  // emptied, then drawn for Level1
    std::set<int> themes;
    // Thirty picks make it very unlikely that one of the three themes is missed. A fatal failure
    // inside advance only leaves advance, so the loop checks for it and stops.
    for (int i = 0; i < 30 && !HasFatalFailure(); ++i) {
        advance();
        themes.insert(store().getInt("colorIndex", -1));
    }
    EXPECT_EQ(world().sceneName(), "Level40");
    EXPECT_EQ(themes, (std::set<int>{0, 1, 2}));
}

// One run through the level sequence. scenes and totals are read in step, so they must have the
// same length.
struct SequenceCase {
    int totalLevel;
    int from;  // the level number stored before the first completion
    std::vector<int> scenes;   // scene numbers after each completion
    std::vector<int> totals;   // obstacle total after each completion
};

class LevelSequence : public Progression, public ::testing::WithParamInterface<SequenceCase> {};

TEST_P(LevelSequence, CapsAtFortyAndGrowsTheObstacleTotal) {
    const SequenceCase& c = GetParam();
    // Scene 40 is loaded whatever the case says. The stored levelNumber, set here, is what
    // changeLevel counts on from.
    loadShippedLevel(40, [&](quorbel::GameManager& gm) {
        gm.totalLevel = c.totalLevel;
        gm.levelNumber = c.from;
    });
    frames(1, false);
    // One controller completes again and again without a frame between: the scene switch
    // waits for the end of a frame, and only the stored sequence matters here.
    for (std::size_t i = 0; i < c.scenes.size(); ++i) {
        const int completed = game().levelIncrement;
        level().changeLevel();
        EXPECT_EQ(store().getInt("Level", -1), c.scenes[i]) << i;
        EXPECT_EQ(game().levelNumber, c.scenes[i]) << i;
        EXPECT_EQ(store().getInt("obstecleTotalNumber", -1), c.totals[i]) << i;
        // The completed count rises by one each time, also when the scene number falls back to 40.
        EXPECT_EQ(game().levelIncrement, completed + 1);
    }
}

// The next number is the last plus one, or 40 when that reaches totalLevel, and only this fall
// back raises the obstacle total. With 41, 39 goes to 40 normally and the total stays 9. Then 41
// is out of range, so 40 repeats and the total becomes 10, then 11. With 45, 44 falls back to 40
// and raises it once per round.
INSTANTIATE_TEST_SUITE_P(Table, LevelSequence,
                         ::testing::Values(SequenceCase{41, 38, {39, 40, 40, 40}, {9, 9, 10, 11}},
                                           SequenceCase{45, 43, {44, 40, 41, 42, 43, 44, 40}, {9, 10, 10, 10, 10, 10, 11}}));

TEST_F(Progression, HomeLoadsTheLauncherAndKeepsTheServices) {
    loadShippedLevel(0);
    frames(1, false);
    const engine::Ref<quorbel::GameManager> services = quorbel::GameManager::manager;
    // Leaves the clock stopped, as a pause would. Going home must start it again, or the launcher
    // would stand still.
    world().time().setTimeScale(0.0f);
    level().gotohome();
    frames(2, false);
    EXPECT_EQ(world().sceneName(), "LauncherScene");
    EXPECT_EQ(quorbel::GameManager::manager, services);
    // The launcher must not bring a second GameManager along when one is already alive.
    EXPECT_EQ(world().findObjectsOfType<quorbel::GameManager>().size(), 1u);
    EXPECT_EQ(world().time().timeScale(), 1.0f);
}

// Counter settings and the interstitials they lead to, one character per completed level.
struct CadenceCase {
    int start, match, end;
    const char* pattern;  // 'I' an interstitial before the level change, '.' none
    // Without a printer gtest dumps the raw bytes, padding included, into each test's name.
    friend void PrintTo(const CadenceCase& c, std::ostream* os) {
        *os << c.start << '/' << c.match << '/' << c.end << ' ' << c.pattern;
    }
};

class Cadence : public Progression, public ::testing::WithParamInterface<CadenceCase> {};

TEST_P(Cadence, InterstitialsComeByTheCounters) {
    const CadenceCase& c = GetParam();
    loadShippedLevel(0, [&](quorbel::GameManager& gm) {
        gm.counterStart = c.start;
        gm.counterMatch = c.match;
        gm.counterEnd = c.end;
        gm.totalLevel = 5;  // stay among the shipped scenes: 0..4, then 40
    });
    frames(1, false);
    std::string seen;
    for (std::size_t i = 0; i < std::strlen(c.pattern); ++i) {
        // Waiting until an ad is ready makes a '.' mean that the counters declined it, not that
        // none was loaded.
        ASSERT_TRUE(until([&] { return ads().isInterstitialReady(game().AndroidInterstitialID); }, 120));
        const int shownBefore = ads().interstitialsShown();
        const int completed = game().levelIncrement;
        level().NextLevel();
        // The count is compared right after the call, so an interstitial has to come up within
        // NextLevel itself.
        seen += ads().interstitialsShown() > shownBefore ? 'I' : '.';
        // The level changes at once, or when the interstitial is dismissed (the viewer closes it after 2 s).
        ASSERT_TRUE(until([&] { return game().levelIncrement == completed + 1 && quorbel::LevelManager::manager; }, 400));
        frames(1, false);
    }
    EXPECT_EQ(seen, c.pattern);
}

// The rows fit a counter that shows an ad when it equals match, goes back to 1 when it equals end,
// and otherwise counts up. For 0/2/4 it runs 0, 1, 2 (ad), 3, 4, 1, 2 (ad), giving "..I...I".
// Starting at 5 with both limits at 2, it is past them for good and no ad comes.
INSTANTIATE_TEST_SUITE_P(Table, Cadence,
                         ::testing::Values(CadenceCase{1, 2, 2, ".I.I.I"}, CadenceCase{1, 3, 3, "..I..I"},
                                           CadenceCase{0, 2, 4, "..I...I"}, CadenceCase{1, 1, 1, "IIII"},
                                           CadenceCase{0, 0, 0, "I...."}, CadenceCase{5, 2, 2, "....."},
                                           // At the end of int the counter is past every threshold, as
                                           // counting on would be; it never sticks on the match.
                                           CadenceCase{2147483646, 2147483647, 0, ".I...."},
                                           CadenceCase{2147483647, 2147483647, 2147483647, "I..."}));

// The shipped configuration leaves the first minutes free of interstitials: none before the
// fifth level is done, then at most one every three levels (here, one every fourth).
TEST_F(Progression, TheShippedCadenceShowsNoInterstitialBeforeLevelFiveAndFewAfter) {
    // Reading the shipped file keeps this test tied to the real settings: a change there that
    // breaks the promised pacing fails here.
    std::ifstream file(QUORBEL_SOURCE_DIR "/assets/remote/app_config.json");
    const nlohmann::json config = nlohmann::json::parse(file);
    const nlohmann::json* row = nullptr;
    for (const nlohmann::json& r : config.at("ad_data")) {
        if (r.at("ad_id") == 1) row = &r;
    }
    ASSERT_NE(row, nullptr);
    loadShippedLevel(0, [&](quorbel::GameManager& gm) {
        gm.counterStart = row->at("counter_start").get<int>();
        gm.counterMatch = row->at("counter_match").get<int>();
        gm.counterEnd = row->at("counter_end").get<int>();
    });
    frames(1, false);
    std::string seen;
    for (int completed = 0; completed < 13; ++completed) {
        ASSERT_TRUE(until([&] { return ads().isInterstitialReady(game().AndroidInterstitialID); }, 120));
        const int shownBefore = ads().interstitialsShown();
        level().NextLevel();
        seen += ads().interstitialsShown() > shownBefore ? 'I' : '.';
        ASSERT_TRUE(until([&] { return game().levelIncrement == completed + 1 && quorbel::LevelManager::manager; }, 400));
        frames(1, false);
    }
    EXPECT_EQ(seen.substr(0, 4), "....") << seen;
    // Slides a window of three levels along the record and allows one ad in each. Writing i + 3 <=
    // size avoids the unsigned wrap that size - 3 would give for a short record.
    for (std::size_t i = 0; i + 3 <= seen.size(); ++i) {
        EXPECT_LE(std::count(seen.begin() + static_cast<long>(i), seen.begin() + static_cast<long>(i) + 3, 'I'), 1) << seen;
    }
    EXPECT_NE(seen.find('I'), std::string::npos) << "the shipped configuration shows no interstitial at all";
}

TEST_F(Progression, CountsAtTheEndOfIntStayThere) {
    const int last = quorbel::GameScenes::shippedLevelCount(QUORBEL_SOURCE_DIR "/assets") - 1;
    loadShippedLevel(last, [last](quorbel::GameManager& gm) {
        gm.levelNumber = last;
        // The stored count and the live field are both set, so the level starts from the same
        // value wherever it reads it.
        gm.setLevelIncrement(2147483647);
        gm.levelIncrement = 2147483647;
        gm.obstacleTotalNumber = 2147483647;
    });
    frames(1, false);
    // Completed plus one and plus two would overflow here, so both labels stay at the largest int.
    EXPECT_EQ(level().currentLevelNumber->text, "2147483647");
    EXPECT_EQ(level().nextLevelNumber->text, "2147483647");
    level().changeLevel();
    EXPECT_EQ(store().getInt("LevelIncrement", -1), 2147483647);
    EXPECT_EQ(store().getInt("obstecleTotalNumber", -1), 2147483647);
    EXPECT_EQ(store().getInt("Level", -1), 40);
}

TEST_F(Progression, AnInterstitialThatCannotShowDoesNotStrandThePlayer) {
    // Starting on the match makes an interstitial due at the first completed level.
    loadShippedLevel(0, [](quorbel::GameManager& gm) { gm.counterStart = gm.counterMatch; });
    frames(1, false);
    ASSERT_TRUE(until([&] {
        return ads().isInterstitialReady(game().AndroidInterstitialID) && ads().isRewardedVideoAvailable(game().AndroidVideoID);
    }, 120));
    // The interstitial is ready but cannot open over the running video, so no dismissal will come
    // to trigger the level change. NextLevel has to change the level itself, checked with no frame
    // in between.
    ads().showRewardedVideo(game().AndroidVideoID, "");  // another ad is up
    level().NextLevel();
    EXPECT_EQ(store().getInt("LevelIncrement", -1), 1);
}

TEST_F(Progression, WithoutInterstitialsTheLevelChangesAtOnce) {
    // Set before loading, so no ad is ever ready. The counters still ask for one, and NextLevel
    // must go on without it in the same call.
    settings.ads.fill = engine::AdFill::Never;
    loadShippedLevel(0, [](quorbel::GameManager& gm) { gm.counterStart = gm.counterMatch; });
    frames(1, false);
    level().NextLevel();
    EXPECT_EQ(store().getInt("LevelIncrement", -1), 1);
}

}  // namespace
