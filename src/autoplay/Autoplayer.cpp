#include "autoplay/Autoplayer.hpp"

#include <cmath>
#include <cstdio>

#include "autoplay/ContactModel.hpp"
#include "autoplay/LevelAttempt.hpp"
#include "autoplay/LevelRecording.hpp"
#include "level/RunnerModel.hpp"
#include "services/GameScenes.hpp"

namespace quorbel {

namespace {

/// Frames held after the planned finish: the finish then comes a frame late at no cost.
constexpr long holdAfterFinish = 30;

InputTimeline timelineOf(const std::vector<bool>& plan) {
    InputTimeline timeline;
    for (bool held : plan) timeline.append(held);
    timeline.append(true, holdAfterFinish);
    return timeline;
}

/// The first frame at which the model's distance differs from the real run's, or -1.
long firstMismatch(const LevelRecording& recording, const InputTimeline& timeline, const std::vector<float>& real,
                   float& modelled) {
    RunnerState runner;
    // The runner stops moving by the speed rule once it touches the finish or is hit.
    for (std::size_t f = 0; f + 1 < real.size() && static_cast<long>(f) < recording.frames(); ++f) {
        RunnerModel::step(runner, timeline.held(static_cast<long>(f)), recording.frameSeconds(static_cast<long>(f)));
        modelled = runner.distance;
        if (std::fabs(runner.distance - real[f]) > 1e-3f) return static_cast<long>(f);
    }
    return -1;
}

/// Adds the effort of `later` to `total` and makes `later` the result.
void carry(AutoplayResult& total, AutoplayResult later) {
    const AutoplayEffort spent = total.effort;
    total = std::move(later);
    total.effort.realRuns += spent.realRuns;
    total.effort.realFrames += spent.realFrames;
    total.effort.plans += spent.plans;
    total.effort.modelRollouts += spent.modelRollouts;
    total.effort.modelFrames += spent.modelFrames;
    total.effort.decisions += spent.decisions;
    total.effort.backtracks += spent.backtracks;
}

}  // namespace

Autoplayer::Autoplayer(GameSession& session, AutoplaySettings settings) : session_(session), settings_(settings) {}

Autoplayer::~Autoplayer() = default;

bool Autoplayer::record(LevelRecording& recording, int level, long frames, bool showAll, AutoplayResult& result) {
    std::string error;
    if (!recording.record(session_, level, frames, showAll, error)) {
        result.failure = error;
        return false;
    }
    result.effort.realRuns += 1;
    result.effort.realFrames += recording.frames();
    return true;
}

AutoplayResult Autoplayer::solve(int level) {
    AutoplayResult result;
    LevelRecording recording;
    if (!record(recording, level, 0, false, result)) return result;
    bool outOfFrames = false;
    carry(result, plan(recording, recording.shownGroups(), outOfFrames));
    if (result.found || !outOfFrames) return result;
    // Waits ran past the recording: once more with twice as much of it.
    const long longer = recording.frames() * 2;
    if (!record(recording, level, longer, false, result)) return result;
    carry(result, plan(recording, recording.shownGroups(), outOfFrames));
    return result;
}

AutoplayResult Autoplayer::solve(int level, const std::vector<int>& shownGroups) {
    AutoplayResult result;
    if (!shared_ || shared_->level() != level) {
        shared_ = std::make_unique<LevelRecording>();
        if (!record(*shared_, level, 0, true, result)) {
            shared_.reset();
            return result;
        }
    }
    bool outOfFrames = false;
    carry(result, plan(*shared_, shownGroups, outOfFrames));
    if (result.found || !outOfFrames) return result;
    auto longer = std::make_unique<LevelRecording>();
    if (!record(*longer, level, shared_->frames() * 2, true, result)) return result;
    shared_ = std::move(longer);
    carry(result, plan(*shared_, shownGroups, outOfFrames));
    return result;
}

namespace {

/// The widest search tried before a level counts as unsolved.
constexpr int maxBranching = 16;

}  // namespace

AutoplayResult Autoplayer::plan(const LevelRecording& recording, const std::vector<int>& shownGroups, bool& outOfFrames) {
    AutoplayResult result;
    outOfFrames = false;
    ContactModel contacts(recording, shownGroups, settings_.margin);
    SearchLimits limits = settings_.search;
    int realAttempts = 0;
    while (realAttempts < settings_.maxRealAttempts) {
        PlanSearch search(contacts, limits);
        const bool planned = search.run();
        result.effort.plans += 1;
        result.effort.modelRollouts += search.effort().rollouts;
        result.effort.modelFrames += search.effort().frames;
        result.effort.decisions += search.effort().decisions;
        result.effort.backtracks += search.effort().backtracks;
        const bool deadEnd = !planned && search.failure().rfind("no way past ", 0) == 0;
        if (deadEnd && limits.branching < maxBranching) {
            // Every variation kept at some obstacle led into a dead end later on: a way may
            // start with one the narrow search dropped. Widen it and search again; levels the
            // narrow search solves keep their plans (and replays) unchanged.
            limits.branching *= 2;
            continue;
        }
        if (deadEnd && !limits.everyStart) {
            // Still none: the way may need a release from a point the narrow search never
            // lets go at. Try every frame, narrow again first.
            limits.everyStart = true;
            limits.branching = settings_.search.branching;
            continue;
        }
        if (!planned) {
            outOfFrames = search.ranOutOfFrames();
            result.failure = search.failure();
            return result;
        }
        ++realAttempts;
        if (attempt(recording, search.plan(), contacts, result)) return result;
        if (!result.failure.empty()) return result;
    }
    result.failure = "every plan hit an obstacle in the real level (" + std::to_string(settings_.maxRealAttempts) +
                     " real attempts)";
    return result;
}

bool Autoplayer::attempt(const LevelRecording& recording, const std::vector<bool>& plan, ContactModel& contacts,
                         AutoplayResult& result) {
    const InputTimeline timeline = timelineOf(plan);
    std::vector<float> distances;
    const AttemptOutcome outcome =
        LevelAttempt::play(session_, recording.level(), timeline, timeline.frameCount() + 120, &distances);
    result.effort.realRuns += 1;
    result.effort.realFrames += outcome.frames;
    if (outcome.kind == AttemptOutcome::Kind::LoadFailed) {
        result.failure = GameScenes::level(recording.level()) + " could not be loaded";
        return false;
    }
    float modelled = 0.0f;
    if (const long f = firstMismatch(recording, timeline, distances, modelled); f >= 0) {
        char line[160];
        std::snprintf(line, sizeof line, "the runner model left the real runner at frame %ld (%.4f, real %.4f)", f,
                      static_cast<double>(modelled), static_cast<double>(distances[static_cast<std::size_t>(f)]));
        result.failure = line;
        return false;
    }
    if (outcome.kind == AttemptOutcome::Kind::Finished) {
        result.found = true;
        result.timeline = timeline;
        result.finishFrames = outcome.frames;
        result.distance = outcome.distance;
        result.failure.clear();
        return true;
    }
    if (outcome.kind != AttemptOutcome::Kind::Hit) {
        result.failure = "the real run neither finished nor was hit";
        return false;
    }
    // The touch was seen in the last frame's physics, which saw the runner where the frame
    // before left it: give every group within reach of that spot more room.
    const std::size_t at = distances.size() >= 2 ? distances.size() - 2 : 0;
    const float where = distances.empty() ? 0.0f : distances[at];
    bool widened = false;
    for (int g : contacts.groupsInPlay()) {
        if (where >= contacts.approach(g) - 0.5f && !contacts.past(g, where - 0.5f)) {
            contacts.widen(g, settings_.widenBy);
            widened = true;
        }
    }
    if (!widened) {
        result.failure = "a real hit at distance " + std::to_string(where) + " that no obstacle explains";
    }
    return false;
}

}  // namespace quorbel
