/*
 * Plays one level by setting the pointer and then running a single frame, over and over, reading
 * the level's state after each frame. Every pass refreshes the caller's report, so the result line
 * shows the last frame that was read. The run ends at the frame limit, some frames after the level
 * ends, or when the manager or the body is gone.
 */
#include "session/LevelRun.hpp"

#include <cmath>
#include <cstdio>
#include <optional>
#include <ostream>

#include "session/GameSession.hpp"
#include "session/LevelTrace.hpp"
#include "level/PlayerMovement.hpp"
#include "platform/core/World.hpp"
#include "run/LevelManager.hpp"
#include "services/GameScenes.hpp"

namespace quorbel {

namespace {

// The pattern may hold only floating-point conversions, at most five; longer output is cut to 159
// characters.
std::string format(const char* pattern, double a, double b, double c, double d, double e) {
    char line[160];
    std::snprintf(line, sizeof line, pattern, a, b, c, d, e);
    return line;
}

// Finished is tested first, so a body that is game over counts as finished even if the level is no
// longer started.
LevelRun::Outcome outcomeOf(const LevelManager& level, const PlayerMovement& body) {
    if (body.isGameOver) return LevelRun::Outcome::Finished;
    if (!level.isGameStart) return LevelRun::Outcome::Hit;
    return LevelRun::Outcome::Running;
}

}  // namespace

const char* LevelRun::name(Outcome outcome) {
    switch (outcome) {
        case Outcome::Finished: return "finished";
        case Outcome::Hit: return "hit";
        case Outcome::Running: return "running";
    }
    return "running";
}

bool LevelRun::play(GameSession& session, int level, const HoldSchedule& holds, long maxFrames, std::ostream& out,
                    Report& report, std::ostream* trace) {
    engine::World& world = session.world();
    session.runFrames(1);  // the launcher's first frame: the game services exist from here on
    if (!world.loadSceneNow(GameScenes::level(level))) return false;
    const double startTime = world.time().time();
    long reported = 0;
    long endedAt = -1;
    const long afterEnd = trace != nullptr ? 180 : 60;
    std::optional<LevelTrace> tracer;
    if (trace != nullptr) tracer.emplace(*trace);
    for (long frame = 0; frame < maxFrames; ++frame) {
        // Set before the frame runs, so the schedule's frame 0 is the level's first frame.
        world.input().setPointerHeld(holds.held(frame));
        session.runFrames(1);
        const LevelManager* manager = LevelManager::manager.get();
        const PlayerMovement* body = PlayerMovement::movement.get();
        if (manager == nullptr || body == nullptr) break;
        report.frames = frame + 1;
        report.distance = body->distanceTravelled;
        report.progress = manager->levelProgressValue;
        report.outcome = outcomeOf(*manager, *body);
        if (tracer) tracer->write(frame, *manager, *body);
        const double elapsed = world.time().time() - startTime;
        // At 2.01 s with 1 reported, this prints once and stores 2; a frame that crosses several
        // seconds still prints one line.
        if (std::floor(elapsed) > static_cast<double>(reported)) {
            reported = static_cast<long>(std::floor(elapsed));
            out << format("t=%.0f speed=%.0f distance=%.2f progress=%.3f flash=%.1f\n", elapsed, body->Speed,
                          body->distanceTravelled, manager->levelProgressValue, manager->currentValue);
        }
        // Keep going after the end, so the finish glide and its waits (and, traced, the
        // pieces coming to rest) are seen.
        if (report.outcome != Outcome::Running && endedAt < 0) endedAt = frame;
        // With an end at frame 100 and afterEnd 60, the loop stops after frame 160, leaving
        // report.frames at 161.
        if (endedAt >= 0 && frame - endedAt >= afterEnd) break;
    }
    char line[128];
    std::snprintf(line, sizeof line, "result: %s distance=%.2f progress=%.3f\n", name(report.outcome), report.distance,
                  report.progress);
    out << line;
    return true;
}

}  // namespace quorbel
