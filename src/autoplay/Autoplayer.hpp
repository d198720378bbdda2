#pragma once
// Finds an input timeline that gets the runner through a level without a hit, for the state
// the game has stored (which obstacles are shown, the level time scale), by search over the
// deterministic headless game:
//  1. one real run of the level with the pointer left alone and the obstacles' clock started
//     on the first frame records how every obstacle part moves (obstacles move by game time
//     from the first press alone, whatever the runner does; every plan presses on frame 0);
//  2. a search on a contact model built from that recording plans the timeline, trying
//     variations only where the runner would be hit (see PlanSearch);
//     When no plan is found the search widens (more variations kept at each obstacle),
//     then lets go from every frame before a hit, so levels it solves narrowly keep their plans;
//  3. the plan is played in the real level from its start; a finish ends the search, and a
//     hit the model did not foresee gives that obstacle a wider margin and plans again.
// Every real attempt also checks that the model's distances match the real runner's. The
// whole thing is deterministic: the same session state gives the same timeline.

#include <memory>
#include <string>
#include <vector>

#include "autoplay/InputTimeline.hpp"
#include "autoplay/PlanSearch.hpp"

namespace quorbel {

class GameSession;
class LevelRecording;

struct AutoplaySettings {
    /// Real plays of a plan, at most, before giving up.
    int maxRealAttempts = 5;
    /// Room kept around every obstacle part, in road units.
    float margin = 0.06f;
    /// Room added to an obstacle that hit a real run the model thought clear.
    float widenBy = 0.12f;
    /// What each plan's search may do.
    SearchLimits search;
};

/// What finding a timeline took.
struct AutoplayEffort {
    /// Real runs of the level: the recording and every real attempt.
    int realRuns = 0;
    /// Frames of real runs.
    long realFrames = 0;
    /// Plans made (one per real attempt).
    int plans = 0;
    /// Model variations simulated and model frames, over all plans.
    long modelRollouts = 0;
    long modelFrames = 0;
    /// Obstacles the plans gave way to, and decisions undone (see SearchEffort).
    int decisions = 0;
    int backtracks = 0;
};

struct AutoplayResult {
    /// Whether a timeline finished the real level.
    bool found = false;
    /// The pointer per frame, from the level's first frame to a little past the finish.
    InputTimeline timeline;
    /// Frames the real run took to touch the finish.
    long finishFrames = 0;
    /// Distance travelled when the finish was touched.
    float distance = 0.0f;
    /// What the search took, found or not.
    AutoplayEffort effort;
    /// Why no timeline was found.
    std::string failure;
};

class Autoplayer {
public:
    /// An autoplayer that plays its attempts in `session` (past the launcher's first frame).
    explicit Autoplayer(GameSession& session, AutoplaySettings settings = {});

    /// Finds a timeline for level `level` as the game's store has it now. The level is loaded
    /// and played several times in the session; the store is changed only as a first play
    /// would change it (an obstacle set drawn and stored when none was).
    AutoplayResult solve(int level);
    /// Finds a timeline for level `level` with the obstacle container's groups `shownGroups`
    /// in play; the store must show those groups when the level loads. One recording of the
    /// level with every obstacle shown serves all the sets asked for in a row.
    AutoplayResult solve(int level, const std::vector<int>& shownGroups);

    /// Drops the cached recording.
    ~Autoplayer();
    /// Not copyable: it holds a session and a recording.
    Autoplayer(const Autoplayer&) = delete;
    Autoplayer& operator=(const Autoplayer&) = delete;

private:
    /// Records `level` into `recording` (`frames` 0: the default length), counting the effort.
    bool record(LevelRecording& recording, int level, long frames, bool showAll, AutoplayResult& result);
    AutoplayResult plan(const LevelRecording& recording, const std::vector<int>& shownGroups, bool& outOfFrames);
    bool attempt(const LevelRecording& recording, const std::vector<bool>& plan, class ContactModel& contacts,
                 AutoplayResult& result);

    GameSession& session_;
    AutoplaySettings settings_;
    /// The all-shown recording of the level last asked for by set.
    std::unique_ptr<LevelRecording> shared_;
};

}  // namespace quorbel
