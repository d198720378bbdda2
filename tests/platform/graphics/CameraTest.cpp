// The main camera is the first enabled one on an active object; its matrices take world
// points to GL eye and clip space with our +X right, +Y up, +Z forward.

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/vec4.hpp>

#include "GraphicsFixture.hpp"
#include "platform/core/Mesh.hpp"
#include "platform/graphics/Camera.hpp"
#include "platform/graphics/Primitives.hpp"

namespace {

using engine::Camera;
using graphics_test::GraphicsFixture;

using CameraTest = GraphicsFixture;

// The w of 1 makes the view's translation apply. In the eye space that comes back the camera looks
// along -Z, so a point ahead of it has a negative z.
glm::vec3 eyeOf(const Camera& camera, glm::vec3 world) { return glm::vec3(camera.viewMatrix() * glm::vec4(world, 1.0f)); }

TEST_F(CameraTest, MainIsTheFirstEnabledCameraOnAnActiveObject) {
    EXPECT_EQ(Camera::main(world), nullptr);
    auto& off = world.createObject("Off").addComponent<Camera>();
    off.setEnabled(false);
    auto& hidden = world.createObject("Hidden").addComponent<Camera>();
    // The component stays enabled here, so its object's inactive state alone must rule it out.
    hidden.gameObject().setActive(false);
    EXPECT_EQ(Camera::main(world), nullptr);
    auto& first = world.createObject("First").addComponent<Camera>();
    world.createObject("Second").addComponent<Camera>();
    EXPECT_EQ(Camera::main(world), &first);
    // Off was created before First, so once enabled it takes over: creation order decides, not the
    // order of enabling.
    off.setEnabled(true);
    EXPECT_EQ(Camera::main(world), &off);
}

TEST_F(CameraTest, ViewPutsForwardAheadAndRightOnTheRight) {
    auto& camera = world.createObject("Camera").addComponent<Camera>();
    camera.transform().setPosition({3, 4, -10});
    // Pitch and yaw are both non-zero, so an error in the rotation order or in a sign would move
    // the point.
    camera.transform().setEulerAngles({20, 35, 0});
    const auto& t = camera.transform();
    // Five ahead, two right and one up of the camera must come out as eye (2, 1, -5), wherever the
    // camera stands and however it is turned.
    const glm::vec3 point = t.position() + 5.0f * t.forward() + 2.0f * t.right() + 1.0f * t.up();
    const glm::vec3 eye = eyeOf(camera, point);
    EXPECT_NEAR(eye.x, 2.0f, 1e-4f);
    EXPECT_NEAR(eye.y, 1.0f, 1e-4f);
    EXPECT_NEAR(eye.z, -5.0f, 1e-4f);
}

TEST_F(CameraTest, ViewIgnoresTheObjectScale) {
    auto& camera = world.createObject("Camera").addComponent<Camera>();
    // If the scale reached the view matrix, its inverse would shrink the eye distance from 5 to
    // 5/70, about 0.07.
    camera.transform().setLocalScale(glm::vec3(70.0f));
    EXPECT_NEAR(eyeOf(camera, {0, 0, 5}).z, -5.0f, 1e-4f);
}

TEST_F(CameraTest, ProjectionMapsNearAndFarPlanesToTheDepthRange) {
    Camera camera;
    camera.nearClip = 0.5f;
    camera.farClip = 200.0f;
    // Takes a point straight ahead at the given distance, negated because eye space looks along
    // -Z, and divides by w to get the depth from -1 to 1.
    const auto depth = [&](float distance) {
        const glm::vec4 clip = camera.projectionMatrix(16.0f / 9.0f) * glm::vec4(0, 0, -distance, 1);
        return clip.z / clip.w;
    };
    EXPECT_NEAR(depth(0.5f), -1.0f, 1e-4f);
    EXPECT_NEAR(depth(200.0f), 1.0f, 1e-4f);
    // Top of the field of view maps to the top edge of the picture.
    const float half = glm::radians(camera.fieldOfView / 2.0f);
    // At 10 units ahead, the upper edge of the view lies 10 * tan(half) above the axis. The aspect
    // of 2 must not alter this, as the field of view is vertical.
    const glm::vec4 top = camera.projectionMatrix(2.0f) * glm::vec4(0, 10.0f * std::tan(half), -10.0f, 1);
    EXPECT_NEAR(top.y / top.w, 1.0f, 1e-4f);
    // An aspect of zero, as from a picture without width, gives the same matrix as an aspect of 1.
    EXPECT_EQ(camera.projectionMatrix(0.0f), camera.projectionMatrix(1.0f));
}

TEST_F(CameraTest, FacesTowardsTheCameraComeOutClockwiseOnScreen) {
    auto& camera = world.createObject("Camera").addComponent<Camera>();
    camera.transform().setPosition({0, 0, -5});
    const auto cube = engine::Primitives::cube();
    const glm::mat4 clip = camera.projectionMatrix(1.0f) * camera.viewMatrix();
    int facing = 0;
    for (std::size_t t = 0; t < cube->triangleCount(); ++t) {
        glm::vec2 s[3];
        for (int k = 0; k < 3; ++k) {
            const glm::vec4 c = clip * glm::vec4(cube->positions[cube->indices[3 * t + k]], 1.0f);
            s[k] = glm::vec2(c) / c.w;
        }
        // Twice the signed area, negative for clockwise corners with y up: (0,0), (0,1), (1,0)
        // gives 0 * 0 - 1 * 1 = -1.
        const float area = (s[1].x - s[0].x) * (s[2].y - s[0].y) - (s[2].x - s[0].x) * (s[1].y - s[0].y);
        const glm::vec3 normal = cube->normals[cube->indices[3 * t]];
        // The camera stands at z = -5 and looks along +Z, so the cube's side with normal -Z is the
        // one turned towards it.
        if (normal.z < -0.5f) {
            ++facing;
            EXPECT_LT(area, 0.0f) << "triangle " << t;
        }
    }
    // One square side is two triangles. Without this count the test would pass even if no triangle
    // had matched.
    EXPECT_EQ(facing, 2);
}

}  // namespace
