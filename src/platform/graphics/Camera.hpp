#pragma once
// A perspective camera on its object. It looks along its object's forward (+Z) with the
// object's up as up and +X to the right of the picture.
//
// Our axes are +X right, +Y up, +Z forward; GL's eye space looks down -Z. viewMatrix() flips
// Z to get there, which is a mirror: a triangle whose cross(b - a, c - a) points at the camera
// (how every Mesh is wound) comes out clockwise on screen, so a GL renderer culls with
// glFrontFace(GL_CW).

#include <glm/mat4x4.hpp>

#include "platform/core/Color.hpp"
#include "platform/core/Component.hpp"

namespace engine {

class World;

class Camera : public Cloneable<Camera, Component> {
public:
    Camera() = default;
    Camera(const Camera& other) = default;

    /// The first camera that is enabled on an active object, in scene order; nullptr if none.
    static Camera* main(World& world);

    /// World-to-eye matrix (GL eye space, see the note at the top); scale is ignored.
    glm::mat4 viewMatrix() const;
    /// Eye-to-clip matrix for a picture of `aspect` = width / height (GL clip space, z in -1..1).
    /// A non-positive aspect is taken as 1.
    glm::mat4 projectionMatrix(float aspect) const;

    /// Colour the picture is cleared to.
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    /// Vertical field of view in degrees.
    float fieldOfView = 60.0f;
    /// Distance of the near clipping plane (> 0).
    float nearClip = 0.3f;
    /// Distance of the far clipping plane (> nearClip).
    float farClip = 1000.0f;
    /// Objects (up to `fadeNearWidth` metres across) whose centre comes nearer than this fade
    /// out, gone at `fadeNear` / 2.3: what the camera passes through (an obstacle the body has
    /// run past) would otherwise fill the picture's edge with a close-up of itself. 0: none.
    float fadeNear = 0.0f;
    static constexpr float fadeNearWidth = 12.0f;
    /// Metres under the eye where a haze begins, thickening to the sky's colour `hazeDepth`
    /// metres lower: what stands or falls far below the view melts away instead of ending
    /// in a hard edge. 0: none.
    float hazeBelow = 0.0f;
    static constexpr float hazeDepth = 20.0f;
};

}  // namespace engine
