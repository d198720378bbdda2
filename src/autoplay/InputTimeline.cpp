/*
 * Stores a pointer input as alternating run lengths, where an even index is released and an odd
 * one held. append() keeps that parity and merges equal neighbours, and the other builders go
 * through it. ends_ holds the running sums of runs_ and total_ the last of them, so all three must
 * change together or held() looks up the wrong run.
 */
#include "autoplay/InputTimeline.hpp"

#include <algorithm>

#include "session/HoldSchedule.hpp"

namespace quorbel {

void InputTimeline::append(bool held, long count) {
    if (count <= 0) return;
    // Runs alternate released/held starting released: an odd run index is a held run.
    const bool lastHeld = !runs_.empty() && (runs_.size() % 2 == 0);
    // A timeline that begins held needs an empty released run first, or the held run would land on
    // index 0 and read as released.
    if (runs_.empty() && held) {
        runs_.push_back(0);
        ends_.push_back(0);
    }
    if (!runs_.empty() && lastHeld == held) {
        runs_.back() += count;
        ends_.back() += count;
    } else {
        runs_.push_back(count);
        ends_.push_back(total_ + count);
    }
    total_ += count;
}

void InputTimeline::truncate(long frames) {
    if (frames >= total_) return;
    InputTimeline cut;
    long start = 0;
    for (std::size_t i = 0; i < runs_.size() && start < frames; ++i) {
        cut.append(i % 2 == 1, std::min(runs_[i], frames - start));
        start += runs_[i];
    }
    *this = std::move(cut);
}

bool InputTimeline::held(long frame) const {
    if (frame < 0 || frame >= total_) return false;
    // Finds the first run ending after the frame. With runs 0, 5, 3 the ends are 0, 5, 8: frame 4
    // gives index 1, held, and frame 5 gives index 2, released.
    const auto it = std::upper_bound(ends_.begin(), ends_.end(), frame);
    return (it - ends_.begin()) % 2 == 1;
}

long InputTimeline::heldFrames() const {
    long sum = 0;
    for (std::size_t i = 1; i < runs_.size(); i += 2) sum += runs_[i];
    return sum;
}

std::string InputTimeline::holdRanges() const {
    std::string text;
    long start = 0;
    for (std::size_t i = 0; i < runs_.size(); ++i) {
        if (i % 2 == 1 && runs_[i] > 0) {
            if (!text.empty()) text += ',';
            text += std::to_string(start) + ':' + std::to_string(start + runs_[i]);
        }
        start += runs_[i];
    }
    return text;
}

std::optional<InputTimeline> InputTimeline::fromRuns(const std::vector<long>& runs, std::string& error) {
    InputTimeline timeline;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        if (runs[i] < 0 || (i > 0 && runs[i] == 0)) {
            error = "run " + std::to_string(i + 1) + " must be " + (i == 0 ? "0 or more" : "1 or more") + " frames";
            return std::nullopt;
        }
        // Counts from a file: their sum must stay a frame count, not wrap past the largest long.
        if (runs[i] > maxFrames - timeline.total_) {
            error = "the runs add up to more than " + std::to_string(maxFrames) + " frames";
            return std::nullopt;
        }
        // append() ignores a count of zero, so a leading 0 is stored here directly.
        if (i == 0 && runs[i] == 0) {
            timeline.runs_.push_back(0);
            timeline.ends_.push_back(0);
            continue;
        }
        timeline.append(i % 2 == 1, runs[i]);
    }
    return timeline;
}

InputTimeline InputTimeline::fromSchedule(const HoldSchedule& schedule, long frames) {
    InputTimeline timeline;
    for (long f = 0; f < frames; ++f) timeline.append(schedule.held(f));
    return timeline;
}

}  // namespace quorbel
