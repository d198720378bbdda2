#pragma once
// What every pass of one frame needs to know about the camera and the picture.

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Color.hpp"

namespace engine::gl {

struct FrameView {
    glm::mat4 viewProjection{1.0f};
    glm::vec3 cameraPosition{0.0f};
    glm::vec3 cameraRight{1.0f, 0.0f, 0.0f};  ///< world direction of the picture's +x
    glm::vec3 cameraUp{0.0f, 1.0f, 0.0f};     ///< world direction of the picture's +y
    glm::vec3 cameraForward{0.0f, 0.0f, 1.0f};
    /// Camera::fadeNear (0: nothing fades).
    float fadeNear = 0.0f;
    /// Camera::hazeBelow (0: no haze below the eye).
    float hazeBelow = 0.0f;
    /// Tangents of half the field of view across and up the picture.
    glm::vec2 tanHalfFov{1.0f, 1.0f};
    Color background{0.0f, 0.0f, 0.0f, 1.0f};
    glm::ivec2 viewport{1, 1};
    bool hasCamera = false;
};

/// A soft round shadow on the ground under a compact object: where its box meets the ground.
struct BlobShadow {
    glm::vec3 centre{0.0f};
    float radius = 0.0f;
};

/// Counts of what a frame drew, for tests and --stats.
struct DrawCounts {
    int drawCalls = 0;
    int instances = 0;
    int trails = 0;
    int particles = 0;
    int uiQuads = 0;
};

}  // namespace engine::gl
