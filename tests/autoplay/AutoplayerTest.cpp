// The autoplayer against the real game: its runner model step for step against the real
// runner, recordings, and timelines that really finish shipped levels.

#include <gtest/gtest.h>

#include <filesystem>
#include <numeric>

#include "autoplay/Autoplayer.hpp"
#include "autoplay/LevelAttempt.hpp"
#include "autoplay/LevelRecording.hpp"
#include "level/RunnerModel.hpp"
#include "support/LevelFixture.hpp"
#include "support/TempDir.hpp"

namespace {

using quorbel::AutoplayResult;
using quorbel::Autoplayer;

class AutoplayerTest : public test_support::LevelFixture {
protected:
    /// A game past the launcher's first frame, with obstacle total and set stored.
    void startWith(int total, const std::vector<int>& set) {
        settings.network = false;
        startGame(settings);
        session_->runFrames(1);
        game().setObstecleTotalNumber(total);
        game().obstacleTotalNumber = total;
        game().setObstecleNumber(set);
    }
    /// Plays the shipped content with level `level` replaced by tests/autoplay/levels/`file`
    /// (a level as it shipped when a case was found, so later content leaves the case alone).
    void useLevelAsShipped(int level, const std::string& file) {
        namespace fs = std::filesystem;
        const fs::path shipped = QUORBEL_SOURCE_DIR "/assets";
        for (const auto& entry : fs::directory_iterator(shipped)) {
            if (entry.path().filename() != "levels") fs::create_directory_symlink(entry.path(), assets_.path() / entry.path().filename());
        }
        fs::create_directory(assets_.path() / "levels");
        for (const auto& entry : fs::directory_iterator(shipped / "levels")) {
            fs::create_symlink(entry.path(), assets_.path() / "levels" / entry.path().filename());
        }
        const std::string name = "Level" + std::to_string(level) + ".json";
        fs::remove(assets_.path() / "levels" / name);
        fs::copy_file(QUORBEL_SOURCE_DIR "/tests/autoplay/levels/" + file, assets_.path() / "levels" / name);
        settings.assetsDir = assets_.path();
    }
    static quorbel::InputTimeline heldAllTheWay() {
        quorbel::InputTimeline t;
        t.append(true, 4000);
        return t;
    }

    test_support::TempDir assets_{"assets"};
};

TEST_F(AutoplayerTest, RunnerModelStepsExactlyAsTheRealRunnerThroughAFlash) {
    loadLevel(straightLevel(400.0f));
    quorbel::RunnerState model;
    // Fill the meter, flash, let go in the middle of the flash, run on after it.
    const std::vector<std::pair<int, bool>> script{{130, true}, {12, false}, {40, true}, {25, false}, {160, true}};
    int frame = 0;
    bool sawFlash = false;
    for (const auto& [count, held] : script) {
        for (int i = 0; i < count; ++i, ++frame) {
            frames(1, held);
            quorbel::RunnerModel::step(model, held, world().time().deltaTime());
            ASSERT_EQ(model.distance, body().distanceTravelled) << "frame " << frame;
            ASSERT_EQ(model.speed, body().Speed) << "frame " << frame;
            ASSERT_EQ(model.flashed, level().isFlashed) << "frame " << frame;
            ASSERT_EQ(model.meter, level().currentValue) << "frame " << frame;
            sawFlash = sawFlash || model.flashed;
        }
    }
    EXPECT_TRUE(sawFlash);
}

TEST_F(AutoplayerTest, RecordingShowsEveryGroupOnlyWhenAskedAndLeavesTheTotal) {
    startWith(9, {5, 1, 7, 0, 2, 9, 3, 11, 4});
    quorbel::LevelRecording all;
    std::string error;
    ASSERT_TRUE(all.record(*session_, 3, 200, true, error)) << error;
    EXPECT_EQ(all.frames(), 200);
    EXPECT_EQ(static_cast<int>(all.shownGroups().size()), all.containerSize());
    EXPECT_EQ(game().obstacleTotalNumber, 9);
    EXPECT_EQ(game().getObstecleNumber(), (std::vector<int>{5, 1, 7, 0, 2, 9, 3, 11, 4}));
    for (const auto& group : all.groups()) {
        EXPECT_FALSE(group.parts.empty()) << group.name;
        EXPECT_LT(group.zoneStart, group.distance) << group.name;
        EXPECT_GT(group.zoneEnd, group.distance) << group.name;
    }
    // Game seconds of every frame: 1/60 at the first levels' time scale.
    for (long f = 0; f < all.frames(); ++f) EXPECT_FLOAT_EQ(all.frameSeconds(f), 1.0f / 60.0f);

    quorbel::LevelRecording stored;
    ASSERT_TRUE(stored.record(*session_, 3, 10, false, error)) << error;
    std::vector<int> shown = stored.shownGroups();
    std::vector<int> expected{5, 1, 7, 0, 2, 9, 3, 11, 4};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(shown, expected);
}

TEST_F(AutoplayerTest, FindsATimelineThatFinishesTheRealLevelTheSameEveryTime) {
    startWith(9, {});
    AutoplayResult first = Autoplayer(*session_).solve(5);
    ASSERT_TRUE(first.found) << first.failure;
    // Held blindly the runner is hit on this level, so the search had to give way.
    EXPECT_GT(first.effort.decisions, 0);
    EXPECT_GE(first.effort.realRuns, 2);  // the recording and at least one real attempt
    EXPECT_GT(first.effort.modelFrames, first.timeline.frameCount());
    const std::vector<int> drawn = game().getObstecleNumber();
    EXPECT_EQ(drawn.size(), 9u) << "the first play drew and stored the set";

    const AutoplayResult again = Autoplayer(*session_).solve(5);
    ASSERT_TRUE(again.found) << again.failure;
    EXPECT_EQ(again.timeline, first.timeline);

    // A fresh game with the same stored state finishes with it through the frame loop.
    stopGame();
    data_ = test_support::TempDir{"fresh"};
    startWith(9, drawn);
    const quorbel::AttemptOutcome real = quorbel::LevelAttempt::play(*session_, 5, first.timeline, 4000);
    EXPECT_EQ(real.kind, quorbel::AttemptOutcome::Kind::Finished);
    EXPECT_EQ(real.frames, first.finishFrames);
    const quorbel::AttemptOutcome held =
        quorbel::LevelAttempt::play(*session_, 5, heldAllTheWay(), 4000);
    EXPECT_EQ(held.kind, quorbel::AttemptOutcome::Kind::Hit);
}

// A set drawn in a long run where every way the narrow search kept past the Chopper at 134
// ran into a dead end later; the level is beatable, and a wider search finds the way. The
// level is kept as it was then (levels/DeadEndLevel41.json), in place of the shipped one.
TEST_F(AutoplayerTest, WidensTheSearchWhenEveryKeptVariationDeadEnds) {
    useLevelAsShipped(41, "DeadEndLevel41.json");
    const std::vector<int> set{4, 18, 17, 12, 7, 15, 9, 6, 1, 19, 10};
    startWith(11, set);
    // The 52nd level shown: the level time scale is up to 1.005.
    game().setLevelIncrement(51);
    game().levelIncrement = 51;
    const AutoplayResult result = Autoplayer(*session_).solve(41, set);
    ASSERT_TRUE(result.found) << result.failure;
    EXPECT_GT(result.effort.plans, 1) << "the first, narrow search found no way";
}

// The 52nd level of `quorbel --autoplay --seed 16724336634083263487`: the Turnstile at 117
// turns its arms along the road, and no release the narrow search tries gets past it, at any
// width; letting go from every frame before it finds a way, and the level is beaten. The level is kept as it shipped then (levels/StrictTurnstileLevel51.json).
TEST_F(AutoplayerTest, LetsGoFromEveryFrameWhenNoNarrowSearchGetsPastAStrictObstacle) {
    useLevelAsShipped(51, "StrictTurnstileLevel51.json");
    const std::vector<int> set{1, 2, 3, 5, 7, 8, 9, 10, 11};
    startWith(9, set);
    game().setLevelIncrement(51);
    game().levelIncrement = 51;
    const AutoplayResult result = Autoplayer(*session_).solve(51);
    ASSERT_TRUE(result.found) << result.failure;
    EXPECT_GE(result.effort.plans, 4) << "the narrow searches, at every width, found no way";
    const quorbel::AttemptOutcome real = quorbel::LevelAttempt::play(*session_, 51, result.timeline, 4000);
    EXPECT_EQ(real.kind, quorbel::AttemptOutcome::Kind::Finished);
}

TEST_F(AutoplayerTest, SetsOfOneLevelShareOneRecording) {
    startWith(9, {0, 1, 2, 3, 4, 5, 6, 7, 8});
    Autoplayer autoplayer(*session_);
    const AutoplayResult first = autoplayer.solve(1, {0, 1, 2, 3, 4, 5, 6, 7, 8});
    ASSERT_TRUE(first.found) << first.failure;
    game().setObstecleNumber({11, 10, 9, 8, 7, 6, 5, 4, 3});
    const AutoplayResult second = autoplayer.solve(1, {11, 10, 9, 8, 7, 6, 5, 4, 3});
    ASSERT_TRUE(second.found) << second.failure;
    EXPECT_EQ(first.effort.realRuns, second.effort.realRuns + 1) << "the second set reused the recording";
}

TEST_F(AutoplayerTest, ABudgetBoundsTheSearchAndSaysSo) {
    startWith(9, {});
    quorbel::AutoplaySettings tight;
    tight.search.maxModelFrames = 300;
    const AutoplayResult result = Autoplayer(*session_, tight).solve(0);
    EXPECT_FALSE(result.found);
    EXPECT_NE(result.failure.find("budget"), std::string::npos) << result.failure;
    EXPECT_LE(result.effort.modelFrames, 300 + 1);
}

TEST_F(AutoplayerTest, AMissingLevelIsAFailureNotACrash) {
    startWith(9, {});
    const AutoplayResult result = Autoplayer(*session_).solve(999);
    EXPECT_FALSE(result.found);
    EXPECT_NE(result.failure.find("Level999"), std::string::npos) << result.failure;
}

}  // namespace
