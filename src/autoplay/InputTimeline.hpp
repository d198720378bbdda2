#pragma once
// What the pointer does frame by frame during one level run, kept as runs: released for
// runs[0] frames, held for runs[1], released for runs[2], and so on. Frames past the end are
// released. Level runs are a few thousand frames with a few dozen changes, so runs are the
// compact form both the autoplayer and replay files use.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorbel {

class HoldSchedule;

class InputTimeline {
public:
    /// Adds `count` frames, held or released, at the end.
    void append(bool held, long count = 1);
    /// Cuts the timeline to its first `frames` frames (nothing when already shorter).
    void truncate(long frames);
    /// Whether the pointer is held in frame `frame` (released before 0 and past the end).
    bool held(long frame) const;
    /// Frames covered.
    long frameCount() const { return total_; }
    /// Frames held in all.
    long heldFrames() const;
    /// Alternating run lengths, released first (a leading 0 when the first frame is held).
    const std::vector<long>& runs() const { return runs_; }
    /// The hold ranges "A:B,C:D" the --hold-frames option takes.
    std::string holdRanges() const;

    /// A timeline from alternating run lengths (released first); nullopt with `error` set
    /// when a length is negative or a run after the first is empty.
    [[nodiscard]] static std::optional<InputTimeline> fromRuns(const std::vector<long>& runs, std::string& error);
    /// The longest timeline a file may give: a billion frames, over six months of play.
    static constexpr long maxFrames = 1'000'000'000L;
    /// The first `frames` frames of a hold schedule.
    static InputTimeline fromSchedule(const HoldSchedule& schedule, long frames);

    /// Same input in every frame.
    bool operator==(const InputTimeline& other) const { return runs_ == other.runs_; }

private:
    std::vector<long> runs_;
    /// End frame (exclusive) of each run, for lookups by frame.
    std::vector<long> ends_;
    long total_ = 0;
};

}  // namespace quorbel
