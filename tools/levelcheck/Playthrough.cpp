/*
 * Plays one level in a throwaway game and tells whether a scripted run of holds finishes it. The
 * central path is finishes(): it parses the timeline, opens a game through openGame() on a scratch
 * store, writes the progress with storeStage() and storeObstacles(), then hands the session to
 * LevelRun::play(). heldThroughWins() repeats that for timelines built by heldFrom(). Both store
 * functions write through the global GameManager::manager without a null check, so a game must be
 * up before they are called.
 */
#include "Playthrough.hpp"

#include <algorithm>
#include <sstream>

#include "ScratchDirectory.hpp"
#include "session/GameSession.hpp"
#include "session/HoldSchedule.hpp"
#include "session/LevelRun.hpp"
#include "autoplay/InputTimeline.hpp"
#include "platform/core/World.hpp"
#include "services/LevelRange.hpp"
#include "services/GameManager.hpp"

namespace levelcheck {

namespace {

/// The obstacle total a fresh game starts with.
constexpr int firstTotal = 9;

}  // namespace

Stage Stage::of(int player, int scenes) {
    Stage s;
    s.player = player;
    const int played = player - 1;
    const int cap = quorbel::LevelRange::capLevel;
    // At least 1, because the loop length is a divisor below.
    const int loop = std::max(1, scenes - cap);
    if (played < scenes) {
        s.scene = played;
        s.obstacleTotal = firstTotal;
    } else {
        // With 50 scenes and a cap of 40 the loop is 10: player 51 has past 0 and gets scene 40
        // with 10 obstacles, player 61 has past 10 and gets scene 40 with 11.
        const int past = played - scenes;
        s.scene = cap + past % loop;
        s.obstacleTotal = firstTotal + past / loop + 1;
    }
    return s;
}

std::unique_ptr<quorbel::GameSession> openGame(const std::filesystem::path& dataDir, const std::filesystem::path& assetsDir,
                                               std::uint64_t seed, std::string& error) {
    quorbel::SessionSettings settings;
    settings.dataDir = dataDir;
    settings.assetsDir = assetsDir;
    settings.seed = seed;
    settings.network = false;
    settings.logToStderr = false;
    quorbel::GameSession::Failure failure{};
    auto session = quorbel::GameSession::open(settings, failure, error);
    if (session == nullptr) return nullptr;
    if (!session->start()) {
        error = session->world().lastSceneError();
        return nullptr;
    }
    return session;
}

void storeObstacles(int total, const std::vector<int>& set) {
    quorbel::GameManager& gm = *quorbel::GameManager::manager;
    gm.setObstecleTotalNumber(total);
    // Read back through the getter so that the field agrees with what the manager reports as
    // stored.
    gm.obstacleTotalNumber = gm.getObstecleTotalNumber();
    gm.setObstecleNumber(set);
}

void storeStage(const Stage& stage) {
    quorbel::GameManager& gm = *quorbel::GameManager::manager;
    gm.setLevelNumber(stage.scene);
    gm.levelNumber = gm.getLevelNumber();
    gm.setLevelIncrement(stage.player - 1);
    gm.levelIncrement = gm.getLevelIncrement();
    storeObstacles(stage.obstacleTotal, {});
}

bool finishes(const std::filesystem::path& assets, const Stage& stage, const std::vector<int>& set,
              const quorbel::InputTimeline& timeline, long frames, std::uint64_t seed) {
    std::string error;
    auto holds = quorbel::HoldSchedule::parse(timeline.holdRanges(), error);
    if (!holds) return false;
    // Declared before the session, so it is destroyed after it and the folder outlives the game
    // that uses it.
    ScratchDirectory data("levelcheck-play");
    auto session = openGame(data.path(), assets, seed, error);
    if (session == nullptr) return false;
    session->runFrames(1);
    storeStage(stage);
    // Has to follow storeStage(), which stores an empty set.
    storeObstacles(stage.obstacleTotal, set);
    quorbel::LevelRun::Report report;
    std::ostringstream lines;
    return quorbel::LevelRun::play(*session, stage.scene, *holds, frames, lines, report) &&
           report.outcome == quorbel::LevelRun::Outcome::Finished;
}

quorbel::InputTimeline heldFrom(long delay, long frames) {
    quorbel::InputTimeline timeline;
    if (delay > 0) timeline.append(false, delay);
    timeline.append(true, frames);
    return timeline;
}

int heldThroughWins(const std::filesystem::path& assets, const Stage& stage, const std::vector<int>& set, long frames,
                    std::uint64_t seed, std::span<const long> delays) {
    int wins = 0;
    for (long delay : delays) {
        // The frame budget grows with the delay, so a late start still gets its full `frames` of
        // holding.
        if (finishes(assets, stage, set, heldFrom(delay, frames), delay + frames, seed)) ++wins;
    }
    return wins;
}

}  // namespace levelcheck
