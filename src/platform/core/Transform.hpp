#pragma once
// Position, rotation and scale of a GameObject relative to its parent. World values are
// computed through the parent chain on demand (hierarchies here are shallow), so there is no
// cache to go stale. Axes: +Y up, +Z forward, +X right.

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}

    glm::vec3 localPosition() const { return position_; }
    glm::quat localRotation() const { return rotation_; }
    glm::vec3 localScale() const { return scale_; }
    void setLocalPosition(glm::vec3 p) { position_ = p; }
    void setLocalRotation(glm::quat r) { rotation_ = glm::normalize(r); }
    void setLocalScale(glm::vec3 s) { scale_ = s; }
    /// Local rotation from Euler angles in degrees (applied Z, then X, then Y).
    void setLocalEulerAngles(glm::vec3 degrees);

    /// Position in world space.
    glm::vec3 position() const;
    /// Rotation in world space.
    glm::quat rotation() const;
    /// Sets the world position, keeping the parent where it is.
    void setPosition(glm::vec3 world);
    /// Sets the world rotation, keeping the parent where it is.
    void setRotation(glm::quat world);
    /// World rotation from Euler angles in degrees.
    void setEulerAngles(glm::vec3 degrees);
    /// World rotation as Euler angles in degrees.
    glm::vec3 eulerAngles() const;
    /// Scale in world space, ignoring skew.
    glm::vec3 lossyScale() const;

    /// Unit vectors of this transform in world space.
    glm::vec3 forward() const;
    glm::vec3 right() const;
    glm::vec3 up() const;

    /// Moves by `delta` in world space.
    void translate(glm::vec3 delta) { setPosition(position() + delta); }
    /// Turns by Euler angles in degrees about the local axes.
    void rotate(glm::vec3 degrees);
    /// Turns about a world-space axis by `degrees`.
    void rotateAround(glm::vec3 axis, float degrees);
    /// Turns so that forward points at `target`, with world up as up.
    void lookAt(glm::vec3 target, glm::vec3 worldUp = {0, 1, 0});

    /// Local-to-world matrix.
    glm::mat4 localToWorld() const;
    /// Parent-space matrix of this transform alone.
    glm::mat4 localMatrix() const;

    GameObject& gameObject() const { return *owner_; }

private:
    const Transform* parent() const;

    GameObject* owner_;
    glm::vec3 position_{0.0f};
    glm::quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale_{1.0f};
};

/// Euler angles in degrees (Z, then X, then Y) as a quaternion.
glm::quat eulerDegrees(glm::vec3 degrees);

}  // namespace engine
