#pragma once
// Position, rotation and scale of a GameObject relative to its parent. World values are
// computed through the parent chain when first read after a change and kept until the next
// change of this transform or an ancestor's (a change marks the whole subtree), so reading a
// pose many times a frame costs one computation. `changes()` counts those changes, so a
// consumer such as physics can skip every transform that did not move since it last looked.
// Axes: +Y up, +Z forward, +X right.

#include <cstdint>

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
    void setLocalPosition(glm::vec3 p) {
        position_ = p;
        markChanged();
    }
    void setLocalRotation(glm::quat r) {
        rotation_ = glm::normalize(r);
        markChanged();
    }
    void setLocalScale(glm::vec3 s) {
        scale_ = s;
        markChanged();
    }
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

    /// A ball in world space.
    struct Ball {
        glm::vec3 centre{0.0f};
        float radius = 0.0f;
    };
    /// A ball that surely holds every point within `radius` (in this transform's own units) of
    /// its origin, found without bringing stale world values up to date: from the nearest
    /// ancestor whose are fresh, each stale level between adding its offset and its scale. It
    /// lets a consumer pass over an object that moved but is far from anything it cares about
    /// without computing where exactly it went; the ball is loose by the stale levels' reach.
    Ball boundingBall(float radius) const;
    /// Local-to-world matrix.
    glm::mat4 localToWorld() const;
    /// Parent-space matrix of this transform alone.
    glm::mat4 localMatrix() const;

    GameObject& gameObject() const { return *owner_; }

    /// Grows whenever this transform's world pose or scale may have changed (its own values,
    /// an ancestor's, or its parent). Equal counts mean the world values are the same.
    std::uint32_t changes() const { return changes_; }
    /// Marks the world values of this transform and its subtree as changed; the engine calls
    /// it when the object changes parent.
    void markChanged();

private:
    const Transform* parent() const;
    /// Recomputes the cached world pose and scale when a change made them stale.
    void refresh() const;
    /// The inverse of localToWorld(), kept like it (children set world values through it).
    const glm::mat4& worldInverse() const;

    GameObject* owner_;
    glm::vec3 position_{0.0f};
    glm::quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale_{1.0f};
    std::uint32_t changes_ = 0;
    // The world values, valid while !stale_. A stale transform's whole subtree is stale too,
    // which is what lets markChanged() stop at a child that already is. The matrices are
    // computed only when asked for (most transforms are read for their pose alone) and are
    // stale whenever the pose is.
    mutable bool stale_ = true;
    mutable bool matrixStale_ = true;
    mutable bool inverseStale_ = true;
    mutable glm::mat4 world_{1.0f};
    mutable glm::mat4 inverse_{1.0f};
    mutable glm::vec3 worldPosition_{0.0f};
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 worldScale_{1.0f};
    // The product of every level's largest scale, up to the root: no world length is longer
    // than its local one stretched by this (boundingBall()).
    mutable float worldStretch_ = 1.0f;
};

/// Euler angles in degrees (Z, then X, then Y) as a quaternion.
glm::quat eulerDegrees(glm::vec3 degrees);

}  // namespace engine
