// The best-progress marker: how far a run of the current level has come, kept across retries,
// stored only when a run ends, set back when the level changes, and drawn so it reads.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/graphics/Camera.hpp"
#include "platform/ui/Legibility.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UIImage.hpp"
#include "support/LevelFixture.hpp"
#include "support/ObstacleWall.hpp"

namespace {

// Plays levels through the fixture and compares three views of one value: the progress the level
// reports, the whole thousandths kept in the store, and the marker's place on the bar. Runs end at
// a wall or by showing the menu of a finished level, and a retry or level change then shows what
// survives. Values that must exist before a level starts go in through the load callback. The
// themed suite reuses the same helpers for the marker's colours.
constexpr const char* bestKey = "progress.best";

class BestProgress : public test_support::LevelFixture {
protected:
    engine::UIImage& mark() { return *level().bestProgressMark; }
    // The mark's own image is the rim and its first child is the tick drawn over it, so the order
    // of children matters here.
    engine::UIImage& tick() { return *mark().gameObject().child(0).getComponent<engine::UIImage>(); }
    float markX() { return mark().gameObject().getComponent<engine::RectTransform>()->anchoredPosition.x; }
    /// Where on the bar (600 wide, centred) a progress of `best` lies.
    static float barX(float best) { return (best - 0.5f) * 600.0f; }
    // The default of -1 tells a missing key from a stored 0, which is what a level change leaves.
    int stored() { return store().getInt(bestKey, -1); }

    /// Holds the pointer into a wall `z` units down the road until the body breaks.
    void runInto(float z) {
        test_support::obstacleWall(world(), z);
        world().input().setPointerHeld(true);
        // A failed ASSERT returns from this helper only; the calling test carries on with its next
        // line.
        ASSERT_TRUE(until([&] { return !body().gameObject().activeSelf(); }, 900));
        world().input().setPointerHeld(false);
    }
    void retry() {
        // Kept so the wait can see the old manager go: without the !before test the condition
        // would hold at once, on the manager that is being replaced.
        const engine::Ref<quorbel::LevelManager> before = quorbel::LevelManager::manager;
        level().restartGame();
        ASSERT_TRUE(until([&] { return !before && quorbel::LevelManager::manager; }, 120));
        frames(1, false);
    }
};

TEST_F(BestProgress, AHitStoresHowFarTheRunCameAndEveryRetryShowsTheFurthest) {
    loadLevel(straightLevel());
    frames(1, false);
    EXPECT_FALSE(mark().gameObject().activeSelf()) << "no run has ended yet";
    test_support::obstacleWall(world(), 25.0f);
    frames(60, true);
    EXPECT_GT(level().levelProgressValue, 0.0f);
    EXPECT_FALSE(store().has(bestKey)) << "a run under way stores nothing";
    world().input().setPointerHeld(true);
    ASSERT_TRUE(until([&] { return !body().gameObject().activeSelf(); }, 900));
    const float reached = level().levelProgressValue;
    // Leaves room below this value for the shorter run later in the test.
    ASSERT_GT(reached, 0.1f);
    EXPECT_EQ(stored(), static_cast<int>(std::lround(reached * 1000.0f)));
    EXPECT_TRUE(mark().gameObject().activeSelf());
    EXPECT_NEAR(markX(), barX(reached), 0.5f);

    retry();
    // After the reload the best comes from whole thousandths, so it may be off by up to 0.0005. On
    // the 600-wide bar that is 0.3 units, hence the wider marker tolerance of 1.0 below.
    EXPECT_NEAR(level().bestProgress(), reached, 0.001f);
    EXPECT_TRUE(mark().gameObject().activeSelf());
    EXPECT_NEAR(markX(), barX(reached), 1.0f);

    // A shorter run leaves the best where it was.
    runInto(12.0f);
    EXPECT_LT(level().levelProgressValue, reached);
    EXPECT_EQ(stored(), static_cast<int>(std::lround(reached * 1000.0f)));
    EXPECT_NEAR(markX(), barX(reached), 1.0f);
}

TEST_F(BestProgress, AFinishMarksTheWholeRoad) {
    loadLevel(straightLevel());
    frames(1, false);
    // Short of the end on purpose: the 1000 expected below can then come only from finishing,
    // since this progress would store 970.
    level().setLevelProgress(0.97f);
    level().showDiamondMenu();
    EXPECT_EQ(stored(), 1000);
    EXPECT_NEAR(markX(), barX(1.0f), 0.5f);
}

TEST_F(BestProgress, TheNextLevelStartsWithoutAMarkerStoredWithTheLevelItself) {
    loadShippedLevel(0, [](quorbel::GameManager& gm) { gm.setBestProgress(0.4f); });
    frames(1, false);
    EXPECT_TRUE(mark().gameObject().activeSelf());
    EXPECT_NEAR(markX(), barX(0.4f), 0.5f);
    // The level change writes in one transaction: the reset waits for it like the level does.
    game().storeTogether([&] {
        level().changeLevel();
        EXPECT_EQ(stored(), 400) << "stored before the transaction ends";
        EXPECT_EQ(store().getInt("Level", -1), 0);
    });
    // The reset writes a zero rather than removing the key, which would read as -1.
    EXPECT_EQ(stored(), 0);
    EXPECT_EQ(store().getInt("Level", -1), 1);
    ASSERT_TRUE(until([&] { return quorbel::LevelManager::manager && level().bestProgress() == 0.0f; }, 120));
    frames(1, false);
    EXPECT_FALSE(mark().gameObject().activeSelf());
}

TEST_F(BestProgress, AStoredValueOutOfRangeStillLandsOnTheBar) {
    // 5000 thousandths would be a progress of 5, placing the marker at (5 - 0.5) × 600 = 2700;
    // held to 1 it stands at the bar's end, 300.
    loadLevel(straightLevel(), [this](quorbel::GameManager&) { ASSERT_TRUE(store().setInt(bestKey, 5000)); });
    frames(1, false);
    EXPECT_EQ(level().bestProgress(), 1.0f);
    EXPECT_NEAR(markX(), barX(1.0f), 0.5f);
}

struct ThemeCase {
    const char* name;
    const char* theme;
    engine::Color expected;
    friend void PrintTo(const ThemeCase& c, std::ostream* os) { *os << c.name; }
};

// The rows walk down the fallback order. With #5CDB95 behind, the text #8EE4AF is too close, so
// the road's #05386B is taken; on #101010 both are too close and white is left.
class BestProgressTheme : public BestProgress, public ::testing::WithParamInterface<ThemeCase> {};

TEST_P(BestProgressTheme, TheTickReadsOnItsRimOfTheBackground) {
    const ThemeCase& c = GetParam();
    loadLevel(straightLevel(), [&](quorbel::GameManager& gm) {
        gm.setBestProgress(0.5f);
        gm.setColors(std::string("[") + c.theme + "]");
        gm.setColorIndex(0);
        gm.colorIndex = 0;
    });
    frames(1, false);
    const engine::Color background = level().camera->backgroundColor;
    EXPECT_GE(engine::Legibility::contrast(tick().color, background), 3.0f);
    // One step of an 8-bit channel is about 0.004, so 0.01 allows for rounding but not for another
    // row's colour.
    EXPECT_NEAR(tick().color.x, c.expected.x, 0.01f);
    EXPECT_NEAR(tick().color.y, c.expected.y, 0.01f);
    EXPECT_NEAR(tick().color.z, c.expected.z, 0.01f);
    EXPECT_EQ(tick().color.w, 1.0f);
    // Its rim is the background, so it reads the same over the road or an obstacle.
    EXPECT_EQ(glm::vec3(mark().color), glm::vec3(background));
    // An opaque rim keeps the road or an obstacle from showing through and changing the contrast.
    EXPECT_EQ(mark().color.w, 1.0f);
}

// The marker takes the text colour, else the road colour, else black or white.
INSTANTIATE_TEST_SUITE_P(
    Table, BestProgressTheme,
    ::testing::Values(
        ThemeCase{"TextColour",
                  R"({"background":"#FFFFFF","obstacle":"#888888","player":"#FF0000","playertrails":"#FFFFFF",)"
                  R"("raodcolor":"#FFFFFF","textcolor":"#000080"})",
                  {0.0f, 0.0f, 128.0f / 255.0f, 1.0f}},
        ThemeCase{"RoadColourWhenTheTextIsCloseToTheBackground",
                  R"({"background":"#5CDB95","obstacle":"#379683","player":"#8EE4AF","playertrails":"#FFFFFF",)"
                  R"("raodcolor":"#05386B","textcolor":"#8EE4AF"})",
                  {5.0f / 255.0f, 56.0f / 255.0f, 107.0f / 255.0f, 1.0f}},
        ThemeCase{"WhiteOnADarkThemeWithNothingElse",
                  R"({"background":"#101010","obstacle":"#202020","player":"#303030","playertrails":"#FFFFFF",)"
                  R"("raodcolor":"#202020","textcolor":"#181818"})",
                  {1.0f, 1.0f, 1.0f, 1.0f}},
        ThemeCase{"BlackOnAPaleThemeWithNothingElse",
                  R"({"background":"#F0F0F0","obstacle":"#E0E0E0","player":"#D0D0D0","playertrails":"#FFFFFF",)"
                  R"("raodcolor":"#E8E8E8","textcolor":"#FFFFFF"})",
                  {0.0f, 0.0f, 0.0f, 1.0f}}));

}  // namespace
