#include "autoplay/PlanSearch.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "autoplay/ContactModel.hpp"
#include "autoplay/LevelRecording.hpp"

namespace quorbel {

namespace {

/// Frames to let go for, shortest first: a dip of a frame or two up to a stop and a wait of
/// several seconds (longer than any obstacle's cycle).
constexpr long releaseLengths[] = {1,  2,  3,  4,  5,  6,  8,   10,  12,  14,  17,  19,  21,  24,  28,
                                   33, 39, 46, 54, 63, 74, 87, 102, 120, 140, 165, 195, 230, 270};
/// How far short of an obstacle's reach a stop may end, in road units.
constexpr float stopGaps[] = {0.25f, 1.0f, 2.0f, 3.5f, 5.5f, 8.0f, 12.0f, 18.0f};
/// Frames before the hit at which a short dip may start.
constexpr long dipLeads[] = {1, 2, 4, 7, 11, 16, 24};

}  // namespace

PlanSearch::PlanSearch(const ContactModel& contacts, SearchLimits limits) : contacts_(contacts), limits_(limits) {}

bool PlanSearch::run() {
    plan_.clear();
    visited_.clear();
    const bool found = solve(Node{}, 0);
    if (found) {
        failure_.clear();
    } else if (outOfBudget_) {
        failure_ = "search budget of " + std::to_string(limits_.maxModelFrames) + " model frames spent";
    } else if (furthestGroup_ >= 0) {
        const auto& group = contacts_.recording().groups()[static_cast<std::size_t>(furthestGroup_)];
        char where[64];
        std::snprintf(where, sizeof where, "%.1f", static_cast<double>(furthestHit_));
        failure_ = "no way past " + group.name + " at distance " + where;
    } else {
        failure_ = "the finish is not reached within the recorded frames";
    }
    return found;
}

PlanSearch::Outcome PlanSearch::simulate(Node& node, long releaseFrames, int target, std::vector<Node>* trace,
                                         long until) {
    ++effort_.rollouts;
    const LevelRecording& recording = contacts_.recording();
    const long first = node.frame;
    for (long f = node.frame; f < recording.frames(); ++f) {
        if (effort_.frames >= limits_.maxModelFrames) {
            outOfBudget_ = true;
            return Outcome{End::Budget, f, -1};
        }
        ++effort_.frames;
        RunnerModel::step(node.runner, f - first >= releaseFrames, recording.frameSeconds(f));
        node.frame = f + 1;
        const ContactModel::Result touch = contacts_.touch(f, node.runner.distance, node.shattered, node.runner.flashed);
        // Flashed, a touch shatters the group instead of the runner.
        node.shattered |= touch.shatters;
        if (trace != nullptr) trace->push_back(node);
        if (touch.touch == ContactModel::Touch::Finish) return Outcome{End::Finished, f, -1};
        if (touch.touch == ContactModel::Touch::Obstacle) return Outcome{End::Hit, f, touch.group};
        if (node.frame == until) return Outcome{End::Passed, f, -1};
        if (target >= 0 && f - first >= releaseFrames && contacts_.past(target, node.runner.distance)) {
            return Outcome{End::Passed, f, target};
        }
    }
    ranOutOfFrames_ = true;
    return Outcome{End::OutOfTime, recording.frames(), -1};
}

bool PlanSearch::solve(const Node& node, int depth) {
    std::vector<Node> trace;
    Node end = node;
    const Outcome hold = simulate(end, 0, -1, &trace);
    if (hold.end == End::Finished) {
        plan_.resize(static_cast<std::size_t>(hold.frame + 1), true);
        return true;
    }
    if (hold.end != End::Hit || depth > 200) return false;
    note(hold);
    ++effort_.decisions;
    for (const Candidate& c : variations(node, trace, hold)) {
        if (outOfBudget_) return false;
        Node child = c.start == node.frame ? node : trace[static_cast<std::size_t>(c.start - node.frame - 1)];
        if (simulate(child, c.release, -1, nullptr, c.start + c.release).end != End::Passed) continue;
        if (seen(child)) continue;
        plan_.resize(static_cast<std::size_t>(node.frame));
        plan_.resize(static_cast<std::size_t>(c.start), true);
        plan_.resize(static_cast<std::size_t>(c.start + c.release), false);
        if (solve(child, depth + 1)) return true;
        ++effort_.backtracks;
    }
    plan_.resize(static_cast<std::size_t>(node.frame));
    return false;
}

std::vector<PlanSearch::Candidate> PlanSearch::variations(const Node& node, const std::vector<Node>& trace,
                                                          const Outcome& hit) {
    std::vector<Candidate> found;
    for (long start : releaseStarts(node, trace, hit)) {
        const Node from = start == node.frame ? node : trace[static_cast<std::size_t>(start - node.frame - 1)];
        for (long release : releaseLengths) {
            Node probe = from;
            const Outcome o = simulate(probe, release, hit.group, nullptr);
            if (o.end == End::Budget) return found;
            if (o.end == End::OutOfTime) break;
            if (o.end == End::Passed || o.end == End::Finished) {
                found.push_back(Candidate{start, release, o.frame});
                break;  // longer waits only get past later
            }
        }
    }
    // Soonest past first; of equals, the latest start keeps more speed for what follows.
    std::sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) {
        return a.passFrame != b.passFrame ? a.passFrame < b.passFrame : a.start > b.start;
    });
    if (found.size() > static_cast<std::size_t>(limits_.branching)) found.resize(static_cast<std::size_t>(limits_.branching));
    return found;
}

std::vector<long> PlanSearch::releaseStarts(const Node& node, const std::vector<Node>& trace, const Outcome& hit) const {
    // The obstacles' clock starts at the first press, which the recording put on the first
    // frame: a plan always presses then, and a wait before it would only start them later.
    std::vector<long> starts;
    if (limits_.everyStart) {
        for (long f = std::max(node.frame, 1L); f < hit.frame; ++f) starts.push_back(f);
        return starts;
    }
    if (node.frame > 0) starts.push_back(node.frame);
    const float approach = contacts_.approach(hit.group);
    const auto& recording = contacts_.recording();
    // Stops that end short of the obstacle's reach by a gap: the latest start that does.
    for (float gap : stopGaps) {
        for (long f = hit.frame; f > node.frame; --f) {
            const Node& before = trace[static_cast<std::size_t>(f - node.frame - 1)];
            const float stop = before.runner.distance + RunnerModel::stoppingDistance(before.runner.speed, recording.frameSeconds(f));
            if (stop <= approach - gap) {
                starts.push_back(f);
                break;
            }
        }
    }
    for (long lead : dipLeads) {
        if (hit.frame - lead > node.frame) starts.push_back(hit.frame - lead);
    }
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    return starts;
}

bool PlanSearch::seen(const Node& node) {
    const auto key = std::make_tuple(node.frame, std::lround(node.runner.distance * 50.0f),
                                     static_cast<int>(node.runner.speed) * 2 + (node.runner.flashed ? 1 : 0),
                                     static_cast<int>(node.runner.meter / 4.0f));
    return !visited_.insert(key).second;
}

void PlanSearch::note(const Outcome& hit) {
    const auto& group = contacts_.recording().groups()[static_cast<std::size_t>(hit.group)];
    if (group.distance > furthestHit_) {
        furthestHit_ = group.distance;
        furthestGroup_ = hit.group;
    }
}

}  // namespace quorbel
