/*
 * Runs a level in a live session one frame at a time and reports how it ended. play() calls load()
 * once, then step() per frame until the state is no longer Running or the frames are used up. The
 * outcome is read from the level's global manager and movement objects, so step() needs a loaded
 * level.
 */
#include "autoplay/LevelAttempt.hpp"

#include "session/GameSession.hpp"
#include "autoplay/InputTimeline.hpp"
#include "level/PlayerMovement.hpp"
#include "platform/core/World.hpp"
#include "run/LevelManager.hpp"
#include "services/GameScenes.hpp"

namespace quorbel {

bool LevelAttempt::load(GameSession& session, int level) {
    engine::World& world = session.world();
    // A run left held or sped up must not leak into the next: the first frame of a level sees
    // a press as a press, and runs at the time scale a level is entered with.
    world.input().setPointerHeld(false);
    world.time().setTimeScale(1.0f);
    return world.loadSceneNow(GameScenes::level(level));
}

AttemptOutcome::Kind LevelAttempt::step(GameSession& session, const InputTimeline& input, long frame) {
    engine::World& world = session.world();
    // The pointer is set before the frame runs so that this frame already sees it.
    world.input().setPointerHeld(input.held(frame));
    world.runFrame(GameSession::frameSeconds);
    const LevelManager* manager = LevelManager::manager.get();
    const PlayerMovement* body = PlayerMovement::movement.get();
    if (manager == nullptr || body == nullptr) return AttemptOutcome::Kind::LoadFailed;
    // A finish is checked first, so it is reported as such even if isGameStart is also false by
    // then.
    if (body->isGameOver) return AttemptOutcome::Kind::Finished;
    if (!manager->isGameStart) return AttemptOutcome::Kind::Hit;
    return AttemptOutcome::Kind::Running;
}

AttemptOutcome LevelAttempt::play(GameSession& session, int level, const InputTimeline& input, long maxFrames,
                                  std::vector<float>* distances) {
    AttemptOutcome outcome;
    if (!load(session, level)) {
        outcome.kind = AttemptOutcome::Kind::LoadFailed;
        return outcome;
    }
    // Cleared only after a successful load, so a failed one leaves the caller's values as they
    // were.
    if (distances != nullptr) distances->clear();
    for (long frame = 0; frame < maxFrames; ++frame) {
        outcome.kind = step(session, input, frame);
        outcome.frames = frame + 1;
        // Without a movement object the last known distance stays and is pushed again, which keeps
        // one entry per frame run.
        if (const PlayerMovement* body = PlayerMovement::movement.get()) outcome.distance = body->distanceTravelled;
        if (distances != nullptr) distances->push_back(outcome.distance);
        if (outcome.kind != AttemptOutcome::Kind::Running) break;
    }
    return outcome;
}

const char* LevelAttempt::name(AttemptOutcome::Kind kind) {
    switch (kind) {
        case AttemptOutcome::Kind::Finished: return "finished";
        case AttemptOutcome::Kind::Hit: return "hit";
        case AttemptOutcome::Kind::Running: return "running";
        case AttemptOutcome::Kind::LoadFailed: return "load failed";
    }
    return "running";
}

}  // namespace quorbel
