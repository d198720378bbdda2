/*
 * Tells whether the runner, placed at a path distance in a recorded frame, meets an obstacle part
 * or the finish. The constructor picks the groups that count and sorts them by zoneStart; touch()
 * walks them, skips those whose zone, widened by the runner's reach and the group's margin, leaves
 * the distance out, and tests the parts of the rest. The recording is held by reference, so it
 * must outlive the model. Only widen() changes the answers after construction.
 */
#include "autoplay/ContactModel.hpp"

#include <algorithm>

#include "autoplay/LevelRecording.hpp"
#include "autoplay/OrientedBox.hpp"

namespace quorbel {

/// The runner's collider at one distance, placed as the game places the runner.
struct RunnerPose {
    glm::vec3 centre{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

namespace {

RunnerPose runnerAt(const LevelRecording& recording, long frame, float distance) {
    const engine::VertexPath& path = recording.path();
    const glm::vec3 point = path.pointAtDistance(distance, engine::EndOfPathInstruction::Loop);
    const glm::quat along = path.rotationAtDistance(distance, engine::EndOfPathInstruction::Loop);
    // Heading only, as the runner drops the road's pitch and roll.
    glm::quat heading(along.w, 0.0f, along.y, 0.0f);
    // Keeping w and y alone leaves the turn about the vertical axis, but no longer at unit length,
    // so it is scaled back to a rotation. With both near zero there is no heading to keep, and the
    // identity avoids the division.
    const float length = glm::length(heading);
    heading = length > 1e-6f ? heading / length : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    // The recording's runner stood at the start; on a road that climbs or drops the runner
    // rides as high above the road as it stood there.
    const float rise = point.y - path.point(0).y;
    const glm::vec3 origin(point.x, recording.runnerHeight(frame) + rise, point.z);
    return RunnerPose{origin + heading * recording.runner().centre, heading};
}

bool touchesPart(const RunnerShape& runner, const RunnerPose& pose, const OrientedBox& part) {
    if (runner.sphere) return part.touchesSphere(pose.centre, runner.radius);
    return part.overlaps(OrientedBox::make(pose.centre, pose.rotation, runner.half));
}

}  // namespace

ContactModel::ContactModel(const LevelRecording& recording, const std::vector<int>& shownGroups, float margin)
    : recording_(recording), margins_(recording.groups().size(), margin) {
    const auto& groups = recording.groups();
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const int index = groups[g].containerIndex;
        const bool shown = index < 0 || std::find(shownGroups.begin(), shownGroups.end(), index) != shownGroups.end();
        if (shown && !groups[g].parts.empty()) inPlay_.push_back(static_cast<int>(g));
    }
    std::sort(inPlay_.begin(), inPlay_.end(),
              [&](int a, int b) { return groups[static_cast<std::size_t>(a)].zoneStart < groups[static_cast<std::size_t>(b)].zoneStart; });
}

// A group whose parts were never active keeps zoneStart at the largest float, so this lies beyond
// any real distance and touch() skips the group.
float ContactModel::approach(int group) const {
    const auto& g = recording_.groups()[static_cast<std::size_t>(group)];
    return g.zoneStart - recording_.runner().reach() - margins_[static_cast<std::size_t>(group)];
}

bool ContactModel::past(int group, float distance) const {
    const auto& g = recording_.groups()[static_cast<std::size_t>(group)];
    return distance > g.zoneEnd + recording_.runner().reach() + margins_[static_cast<std::size_t>(group)];
}

void ContactModel::widen(int group, float extra) { margins_[static_cast<std::size_t>(group)] += extra; }

bool ContactModel::touchesGroup(int group, long frame, const RunnerPose& pose, bool shattered, float grow) const {
    const RunnerShape& runner = recording_.runner();
    for (int p : recording_.groups()[static_cast<std::size_t>(group)].parts) {
        const RecordedPart& part = recording_.parts()[static_cast<std::size_t>(p)];
        if (shattered && part.shatterable) continue;
        const PartPose partPose = recording_.pose(frame, p);
        if (!partPose.active) continue;
        // A negative grow can exceed a thin part's half size: 0.1 with a grow of -0.3 gives -0.2,
        // which the floor turns into 0.01 so the box never inverts.
        const glm::vec3 half = glm::max(part.half + grow, glm::vec3(0.01f));
        if (touchesPart(runner, pose, OrientedBox::make(partPose.centre, partPose.rotation, half))) return true;
    }
    return false;
}

ContactModel::Result ContactModel::touch(long frame, float distance, std::uint64_t shattered, bool flashed) const {
    bool placed = false;
    RunnerPose pose;
    Result result;
    for (int g : inPlay_) {
        if (distance < approach(g)) continue;
        if (past(g, distance)) continue;
        if (!placed) {
            pose = runnerAt(recording_, frame, distance);
            placed = true;
        }
        // The mask has 64 bits and a shift by 64 or more is undefined, so groups from index 64 on
        // never count as gone and never shatter.
        const bool gone = g < 64 && ((shattered >> g) & 1u) != 0;
        const float margin = margins_[static_cast<std::size_t>(g)];
        if (!flashed) {
            if (touchesGroup(g, frame, pose, gone, margin)) return Result{Touch::Obstacle, g, 0};
        } else if (g < 64 && !gone && touchesGroup(g, frame, pose, false, -margin)) {
            result.shatters |= std::uint64_t{1} << g;
        }
    }
    // The finish comes after the obstacles, so an unflashed hit in the same frame wins over it.
    // Flashed, the result still carries the groups shattered on the way.
    if (distance > recording_.finishDistance() - 4.0f) {
        if (!placed) pose = runnerAt(recording_, frame, distance);
        if (touchesPart(recording_.runner(), pose, recording_.finish())) return Result{Touch::Finish, -1, result.shatters};
    }
    return result;
}

}  // namespace quorbel
