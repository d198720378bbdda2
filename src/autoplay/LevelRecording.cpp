#include "autoplay/LevelRecording.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "session/GameSession.hpp"
#include "autoplay/InputTimeline.hpp"
#include "autoplay/LevelAttempt.hpp"
#include "level/Explode.hpp"
#include "services/RunnerRule.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/path/BezierPathComponent.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/SphereCollider.hpp"
#include "run/LevelManager.hpp"
#include "services/GameManager.hpp"
#include "services/GameScenes.hpp"

namespace quorbel {

namespace {

/// Physics keeps the sign of a scale out of a shape's size.
glm::vec3 magnitude(glm::vec3 v) { return glm::abs(v); }

float largest(glm::vec3 v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }

/// Half edge lengths of a part's collider in world units; a sphere counts as its bounding box.
bool partHalf(const engine::GameObject& part, glm::vec3& half) {
    const glm::vec3 scale = part.transform().lossyScale();
    if (const auto* box = part.getComponent<engine::BoxCollider>()) {
        half = 0.5f * box->size() * magnitude(scale);
        return true;
    }
    if (const auto* sphere = part.getComponent<engine::SphereCollider>()) {
        half = glm::vec3(sphere->radius() * largest(scale));
        return true;
    }
    return false;
}

/// Adds frame `frame`'s `value` to `track` (of `frames` in all). While every value so far is
/// the same to the bit the track keeps the first alone, so it reads back exactly as recorded.
template <typename T>
void keep(std::vector<T>& track, const T& value, std::size_t frame, long frames) {
    if (track.size() == 1 && frame > 0) {
        if (std::memcmp(&track.front(), &value, sizeof(T)) == 0) return;
        // The first change: from here on the track has a value for every frame.
        const T first = track.front();
        track.reserve(static_cast<std::size_t>(frames));
        track.resize(frame, first);
    }
    track.push_back(value);
}

glm::vec3 colliderCentre(const engine::GameObject& object) {
    const auto* collider = object.getComponent<engine::Collider>();
    const glm::vec3 offset = collider != nullptr ? collider->center() : glm::vec3(0.0f);
    return object.transform().position() + object.transform().rotation() * (offset * object.transform().lossyScale());
}

}  // namespace

float RunnerShape::reach() const { return sphere ? radius : glm::length(half); }

bool LevelRecording::record(GameSession& session, int level, long frames, bool showAll, std::string& error) {
    *this = LevelRecording{};
    level_ = level;
    GameManager* gm = GameManager::manager.get();
    if (gm == nullptr) {
        error = "the game services are not running";
        return false;
    }
    if (!LevelAttempt::load(session, level)) {
        error = session.world().lastSceneError();
        return false;
    }
    // Showing every obstacle only needs the total in memory for the level's first frame:
    // with the total at or above the count nothing is stored.
    const int total = gm->obstacleTotalNumber;
    if (showAll) gm->obstacleTotalNumber = std::numeric_limits<int>::max();
    // Obstacles wait for the first press; every plan presses on the first frame, so the
    // recording starts their clock there while the runner stays put.
    if (LevelManager* manager = LevelManager::manager.get()) manager->isRunStarted = true;
    const InputTimeline released;
    LevelAttempt::step(session, released, 0);
    gm->obstacleTotalNumber = total;
    if (!readScene(session, error)) return false;
    if (frames <= 0) {
        // A quarter more than the time at top speed, and five seconds: room for the waits of
        // most plans (a plan that needs more asks for a longer recording).
        const double atTopSpeed = finishDistance_ / static_cast<double>(RunnerRule::topSpeed) * 60.0;
        frames = std::clamp(static_cast<long>(atTopSpeed * 1.25) + 300, 900L, 9000L);
    }
    tracks_.assign(live_.size(), {});
    capture(session, frames);
    for (long frame = 1; frame < frames; ++frame) {
        LevelAttempt::step(session, released, frame);
        capture(session, frames);
    }
    live_.clear();
    offsets_.clear();
    // Zones: where along the road each group can ever reach. Groups are small next to the
    // road's bends, so distance along the road is measured along its heading at the group.
    for (RecordedGroup& group : groups_) {
        const glm::vec3 origin = path_.pointAtDistance(group.distance, engine::EndOfPathInstruction::Stop);
        const glm::vec3 forward = path_.directionAtDistance(group.distance, engine::EndOfPathInstruction::Stop);
        float lo = std::numeric_limits<float>::max();
        float hi = std::numeric_limits<float>::lowest();
        for (int p : group.parts) {
            const float reach = glm::length(parts_[static_cast<std::size_t>(p)].half);
            for (long f = 0; f < this->frames(); ++f) {
                const PartPose pose = this->pose(f, p);
                if (!pose.active) continue;
                const float along = group.distance + glm::dot(pose.centre - origin, forward);
                lo = std::min(lo, along - reach);
                hi = std::max(hi, along + reach);
            }
        }
        group.zoneStart = lo;
        group.zoneEnd = hi;
    }
    return true;
}

bool LevelRecording::readScene(GameSession& session, std::string& error) {
    engine::World& world = session.world();
    LevelManager* manager = LevelManager::manager.get();
    if (manager == nullptr || !manager->pathCreator || !manager->bodyBox) {
        error = GameScenes::level(level_) + " has no level controller, road or runner";
        return false;
    }
    path_ = manager->pathCreator->path();
    const engine::GameObject& body = *manager->bodyBox;
    const glm::vec3 scale = body.transform().lossyScale();
    if (const auto* sphere = body.getComponent<engine::SphereCollider>()) {
        runner_.sphere = true;
        runner_.radius = sphere->radius() * largest(scale);
        runner_.centre = sphere->center() * scale;
    } else if (const auto* box = body.getComponent<engine::BoxCollider>()) {
        runner_.sphere = false;
        runner_.half = 0.5f * box->size() * magnitude(scale);
        runner_.centre = box->center() * scale;
    } else {
        error = "the runner of Level" + std::to_string(level_) + " has no box or sphere collider";
        return false;
    }
    engine::GameObject* finish = world.findWithTag("Finish");
    glm::vec3 finishHalf;
    if (finish == nullptr || !partHalf(*finish, finishHalf)) {
        error = GameScenes::level(level_) + " has no finish with a collider";
        return false;
    }
    finish_ = OrientedBox::make(colliderCentre(*finish), finish->transform().rotation(), finishHalf);
    finishDistance_ = path_.closestDistanceTo(finish->transform().position());
    if (engine::GameObject* container = manager->Obstacles.get()) {
        containerSize_ = static_cast<int>(container->childCount());
        for (std::size_t i = 0; i < container->childCount(); ++i) {
            engine::GameObject& group = container->child(i);
            if (group.activeInHierarchy()) shown_.push_back(static_cast<int>(i));
            addGroup(group, static_cast<int>(i));
        }
    }
    // Groups outside the container, such as the start gate, are always there.
    for (engine::GameObject* root : world.findAllWithTag("Parent")) {
        if (root->parent() == nullptr) addGroup(*root, -1);
    }
    return true;
}

void LevelRecording::addGroup(engine::GameObject& root, int containerIndex) {
    RecordedGroup group;
    group.name = root.name();
    group.containerIndex = containerIndex;
    group.distance = path_.closestDistanceTo(root.transform().position());
    const int index = static_cast<int>(groups_.size());
    root.forEachInTree([&](engine::GameObject& o) {
        RecordedPart part;
        if (!o.compareTag("Obstacle") || !partHalf(o, part.half)) return;
        part.group = index;
        part.shatterable = o.getComponent<Explode>() != nullptr;
        group.parts.push_back(static_cast<int>(parts_.size()));
        parts_.push_back(part);
        live_.emplace_back(&o);
        const auto* collider = o.getComponent<engine::Collider>();
        offsets_.push_back(collider != nullptr ? collider->center() : glm::vec3(0.0f));
    });
    groups_.push_back(std::move(group));
}

void LevelRecording::capture(GameSession& session, long frames) {
    engine::World& world = session.world();
    const std::size_t frame = frameSeconds_.size();
    frameSeconds_.push_back(world.time().deltaTime());
    const LevelManager* manager = LevelManager::manager.get();
    runnerHeight_.push_back(manager != nullptr && manager->bodyBox ? manager->bodyBox->transform().position().y : 0.5f);
    for (std::size_t i = 0; i < live_.size(); ++i) {
        PartPose pose;
        engine::GameObject* part = live_[i].get();
        pose.active = part != nullptr && part->activeInHierarchy();
        if (pose.active) {
            // One walk up the hierarchy per part: this runs for every part in every frame.
            const glm::mat4 toWorld = part->transform().localToWorld();
            pose.centre = glm::vec3(toWorld * glm::vec4(offsets_[i], 1.0f));
            pose.rotation = part->transform().rotation();
        }
        PartTrack& track = tracks_[i];
        keep(track.centres, pose.centre, frame, frames);
        keep(track.rotations, pose.rotation, frame, frames);
        keep(track.active, static_cast<std::uint8_t>(pose.active), frame, frames);
    }
}

}  // namespace quorbel
