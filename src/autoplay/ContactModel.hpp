#pragma once
// What the runner would touch, from a level recording: the runner's shape placed on the road
// at a distance, as the game places it, against the recorded parts of the groups in play at
// the end of a frame. Parts are grown by a safety margin (per group, so a group that surprised
// a real run can be given more room) so that a plan never shaves an obstacle. In the flashed
// state the same margin works the other way: a group counts as shattered only when the runner
// is into it by the margin, so a plan never counts on a shatter that a real run might miss.

#include <cstdint>
#include <vector>

namespace quorbel {

class LevelRecording;

class ContactModel {
public:
    /// What the runner touches.
    enum class Touch { None, Obstacle, Finish };
    /// The answer of touch().
    struct Result {
        Touch touch = Touch::None;
        /// Group index in the recording, for an obstacle.
        int group = -1;
        /// Flashed: bits of the groups this touch shatters.
        std::uint64_t shatters = 0;
    };

    /// Contacts with the groups of `recording` whose container index is in `shownGroups`
    /// (groups outside the container always count), each part grown by `margin`.
    ContactModel(const LevelRecording& recording, const std::vector<int>& shownGroups, float margin);

    /// What the runner at `distance` touches at the end of `frame`, `flashed` or not; groups
    /// whose bit is set in `shattered` count as gone, except their parts that don't shatter.
    /// Flashed, obstacles are never a hit and may shatter.
    Result touch(long frame, float distance, std::uint64_t shattered, bool flashed) const;
    /// Whether the runner at `distance` is past every part of group `group`.
    bool past(int group, float distance) const;
    /// Where the runner first could touch group `group`.
    float approach(int group) const;
    /// Grows the margin of group `group` by `extra`.
    void widen(int group, float extra);
    float margin(int group) const { return margins_[static_cast<std::size_t>(group)]; }
    /// Groups that count, in the order the road meets them.
    const std::vector<int>& groupsInPlay() const { return inPlay_; }
    const LevelRecording& recording() const { return recording_; }

private:
    /// Whether the runner touches a part of `group` grown by `grow` (negative: shrunk).
    bool touchesGroup(int group, long frame, const struct RunnerPose& pose, bool shattered, float grow) const;

    const LevelRecording& recording_;
    std::vector<int> inPlay_;
    std::vector<float> margins_;
};

}  // namespace quorbel
