#pragma once
// One run of a level as a ghost replays it: the pointer's state at each step the body took
// (a frame of the live run: not paused, not lying in pieces, before the finish), the steps
// after which a continue put the body back, and how far it got. The body's way along the road
// follows from these alone (RunnerModel), whatever the obstacles did, so this is all a ghost
// needs of a run to show it again, step for step.

#include <string>
#include <vector>

namespace quorbel {

struct GhostRun {
    /// Whether the pointer counted as held, one entry a step.
    std::vector<bool> held;
    /// Step counts after which a continue set the body back (ascending).
    std::vector<int> continues;
    /// The run reached the finish (else it ended on an obstacle).
    bool finished = false;
    /// How far it got, in thousandths of the road (1000 for a finish).
    int progress = 0;

    /// How far a continue sets the body back along the road (PlayerMovement::continueGame).
    static constexpr float continueSetBack = 4.0f;

    /// A level's steps are its frames: 1/60 s each.
    static constexpr double stepsPerSecond = 60.0;

    int steps() const { return static_cast<int>(held.size()); }
    /// `steps` as the player reads a time: "14.40 s".
    static std::string timeText(int steps);
    /// This run is the better one: it got further, or both finished and this one sooner.
    bool beats(const GhostRun& other) const;

    bool operator==(const GhostRun&) const = default;
};

}  // namespace quorbel
