#pragma once
// One level as its file describes it (assets/levels/Level<N>.json).

#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace quorbel {

/// One obstacle group of a level.
struct ObstaclePlacement {
    /// Template file name in Prefabs/Obstacles, without ".json".
    std::string prefab;
    /// Distance of the group along the path.
    float distance = 0.0f;
    /// Sideways offset from the centre line (positive: to the right).
    float offset = 0.0f;
    /// Multiplier of the group's motion (1: as the template has it).
    float speed = 1.0f;
    /// Where the group's motion starts in its cycle, 0 to 1.
    float phase = 0.0f;
};

struct LevelData {
    /// Path anchors in world space, at least two.
    std::vector<glm::vec3> anchors;
    float roadWidth = 4.0f;
    /// Narrower and wider stretches of the road: (distance, width) points in order of
    /// distance, the width changing linearly between them (empty: `roadWidth` all the way).
    std::vector<glm::vec2> roadStretches;
    float roadThickness = 0.5f;
    float textureTiling = 0.25f;
    /// Spacing of the sampled path, in units.
    float pathSpacing = 0.4f;
    /// Diamonds the level pays at the finish.
    int diamonds = 25;
    std::vector<ObstaclePlacement> obstacles;
    /// Where the camera sits relative to the body, and how fast it follows.
    glm::vec3 cameraOffset{0.0f, 7.5f, -9.0f};
    float cameraPitch = 32.0f;
    float cameraSmoothSpeed = 5.0f;
    /// Two cubes in front of the start that slide aside as the level begins.
    bool startGate = false;
};

/// The finish stands this far before the road's end, so the glide has room to the resting pose.
inline constexpr float finishBeforeRoadEnd = 4.0f;
/// The least road from the start to the finish: a body that starts inside the finish's gate
/// would finish before it ran.
inline constexpr float shortestRun = 2.0f;

/// How far along a road of `roadLength` the finish stands.
inline float finishDistance(float roadLength) { return roadLength - finishBeforeRoadEnd; }

}  // namespace quorbel
