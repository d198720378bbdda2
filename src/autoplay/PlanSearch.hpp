#pragma once
// The autoplayer's search for a way through a level, run on the contact model: hold by
// default; when the runner would be hit at frame h, try letting go for k frames from a few
// points before h (slowing a little close in, or stopping short of the obstacle's reach and
// waiting), keep the variations that get past that obstacle, and go on from the one that
// gets past soonest; when a later obstacle has no way past, back up and take the next.
// The flashed state needs no special move: a plan that arrives flashed passes by shattering,
// and the search simply finds those passes soonest. States are a few floats, so every branch
// starts from the state at its decision frame instead of replaying the level from its start.

#include <cstdint>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "level/RunnerModel.hpp"

namespace quorbel {

class ContactModel;

/// How much the search may do.
struct SearchLimits {
    /// Model frames simulated in all, over every variation.
    long maxModelFrames = 3'000'000;
    /// Variations followed at each obstacle, best first.
    int branching = 4;
    /// Let go from every frame before a hit, not only the few points the narrow search picks
    /// (a fast, strict obstacle can want a release well before it that a stop or a dip near
    /// it cannot stand in for); many times the work, so kept for levels the narrow search fails.
    bool everyStart = false;
};

/// What a search did.
struct SearchEffort {
    /// Variations simulated.
    long rollouts = 0;
    /// Model frames simulated.
    long frames = 0;
    /// Obstacles the plan had to give way to.
    int decisions = 0;
    /// Times a decision was undone because the road after it had no way through.
    int backtracks = 0;
};

class PlanSearch {
public:
    /// A search over `contacts` (which must outlive it) within `limits`.
    PlanSearch(const ContactModel& contacts, SearchLimits limits);

    /// Searches; true when a plan reaches the finish.
    bool run();
    /// The plan: the pointer held or not in each frame, up to the frame the finish is touched.
    const std::vector<bool>& plan() const { return plan_; }
    const SearchEffort& effort() const { return effort_; }
    /// Whether some variation ran past the end of the recording (a longer one might help).
    bool ranOutOfFrames() const { return ranOutOfFrames_; }
    /// Why no plan was found ("" after a success).
    const std::string& failure() const { return failure_; }

private:
    struct Node {
        long frame = 0;
        RunnerState runner;
        std::uint64_t shattered = 0;
    };
    enum class End { Finished, Hit, Passed, OutOfTime, Budget };
    struct Outcome {
        End end = End::OutOfTime;
        long frame = 0;
        int group = -1;
    };
    struct Candidate {
        long start = 0;
        long release = 0;
        long passFrame = 0;
    };

    /// Plays from `node` (moved on in place): released for `releaseFrames`, then held, until
    /// the finish, a hit, the runner past group `target` (when >= 0), or frame `until` (when >= 0).
    Outcome simulate(Node& node, long releaseFrames, int target, std::vector<Node>* trace, long until = -1);
    bool solve(const Node& node, int depth);
    std::vector<Candidate> variations(const Node& node, const std::vector<Node>& trace, const Outcome& hit);
    std::vector<long> releaseStarts(const Node& node, const std::vector<Node>& trace, const Outcome& hit) const;
    bool seen(const Node& node);
    void note(const Outcome& hit);

    const ContactModel& contacts_;
    SearchLimits limits_;
    SearchEffort effort_;
    std::vector<bool> plan_;
    std::set<std::tuple<long, long, int, int>> visited_;
    std::string failure_;
    float furthestHit_ = -1.0f;
    int furthestGroup_ = -1;
    bool outOfBudget_ = false;
    bool ranOutOfFrames_ = false;
};

}  // namespace quorbel
