#pragma once
// What the autoplayer knows of one level before it plans: the road, the runner's shape, the
// finish, the length of every frame, and where every obstacle part is at the end of every
// frame. Obstacles move by game time alone from the first press, never in answer to the
// runner, so one run of the real level with their clock started on the first frame and the
// pointer left alone shows their motion for any input that presses on the first frame; the
// runner is then the only thing the planner has to imagine.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "autoplay/OrientedBox.hpp"
#include "platform/core/Ref.hpp"
#include "platform/path/VertexPath.hpp"

namespace engine {
class GameObject;
}

namespace quorbel {

class GameSession;

/// The runner's collider as physics sees it.
struct RunnerShape {
    /// A sphere of `radius`, or a box of half edge lengths `half` turned with the runner.
    bool sphere = true;
    float radius = 0.5f;
    glm::vec3 half{0.5f};
    /// Collider centre offset, already scaled, in the runner's own frame.
    glm::vec3 centre{0.0f};
    /// Half the runner's largest extent: no part of it is farther from its centre.
    float reach() const;
};

/// One obstacle group: a child of the level's obstacle container or another group tagged "Parent".
struct RecordedGroup {
    /// The group object's name, for messages.
    std::string name;
    /// Child index in the obstacle container; -1 for groups outside it (the start gate).
    int containerIndex = -1;
    /// Path distance of the group's origin.
    float distance = 0.0f;
    /// Path distances within which its parts ever are.
    float zoneStart = 0.0f;
    float zoneEnd = 0.0f;
    /// Indexes of its parts in the recording.
    std::vector<int> parts;
};

/// One part that can touch the runner.
struct RecordedPart {
    /// Index of its group in the recording.
    int group = 0;
    /// Carries Explode: a touch in the flashed state removes it.
    bool shatterable = false;
    /// Half edge lengths of its collider after scale.
    glm::vec3 half{0.5f};
};

/// Pose of one part at the end of one frame.
struct PartPose {
    /// Collider centre and rotation in world space; `active` false while the part is hidden or gone.
    glm::vec3 centre{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool active = false;
};

class LevelRecording {
public:
    /// Loads level `level` in `session` (as it is stored now, or with every obstacle shown when
    /// `showAll`) and records `frames` frames of it with the pointer released (0: enough for
    /// most plans, from the road's length). False with
    /// `error` set when the level can't be loaded or has no runner or finish.
    [[nodiscard]] bool record(GameSession& session, int level, long frames, bool showAll, std::string& error);

    int level() const { return level_; }
    long frames() const { return static_cast<long>(frameSeconds_.size()); }
    /// Scaled game seconds of frame `frame` (the runner moves speed × this).
    float frameSeconds(long frame) const { return frameSeconds_[static_cast<std::size_t>(frame)]; }
    /// Height of the runner at the end of frame `frame`.
    float runnerHeight(long frame) const { return runnerHeight_[static_cast<std::size_t>(frame)]; }
    const engine::VertexPath& path() const { return path_; }
    const RunnerShape& runner() const { return runner_; }
    const OrientedBox& finish() const { return finish_; }
    float finishDistance() const { return finishDistance_; }
    const std::vector<RecordedGroup>& groups() const { return groups_; }
    const std::vector<RecordedPart>& parts() const { return parts_; }
    /// Pose of part `part` at the end of frame `frame`.
    PartPose pose(long frame, int part) const {
        const PartTrack& track = tracks_[static_cast<std::size_t>(part)];
        return PartPose{inFrame(track.centres, frame), inFrame(track.rotations, frame), inFrame(track.active, frame) != 0};
    }
    /// Container indexes of the groups shown in the recorded run.
    const std::vector<int>& shownGroups() const { return shown_; }
    /// Number of children of the obstacle container.
    int containerSize() const { return containerSize_; }

private:
    /// One part's poses frame by frame, each of centre, rotation and shown-or-not apart. Each
    /// holds only its first frame's value while that is the same to the bit in every frame:
    /// most parts stand still and many moving ones keep their rotation, and a long level's
    /// recording is otherwise frames x parts poses (some 3 MiB).
    struct PartTrack {
        std::vector<glm::vec3> centres;
        std::vector<glm::quat> rotations;
        std::vector<std::uint8_t> active;
    };

    template <typename T>
    static const T& inFrame(const std::vector<T>& track, long frame) {
        return track[track.size() == 1 ? 0 : static_cast<std::size_t>(frame)];
    }

    [[nodiscard]] bool readScene(GameSession& session, std::string& error);
    void addGroup(engine::GameObject& root, int containerIndex);
    void capture(GameSession& session, long frames);

    int level_ = 0;
    engine::VertexPath path_;
    RunnerShape runner_;
    OrientedBox finish_;
    float finishDistance_ = 0.0f;
    std::vector<RecordedGroup> groups_;
    std::vector<RecordedPart> parts_;
    /// The live parts while recording; empty afterwards.
    std::vector<engine::Ref<engine::GameObject>> live_;
    /// Collider centre offsets of the live parts, in their own unscaled frames.
    std::vector<glm::vec3> offsets_;
    std::vector<PartTrack> tracks_;
    std::vector<float> frameSeconds_;
    std::vector<float> runnerHeight_;
    std::vector<int> shown_;
    int containerSize_ = 0;
};

}  // namespace quorbel
