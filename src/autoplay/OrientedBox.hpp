#pragma once
// A box in world space with its own axes: the shape of a box collider as physics sees it
// (centre, rotation, half edge lengths after scale). The autoplayer's contact model tests
// the runner's shape against the obstacle parts with these.

#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

namespace quorbel {

/// A box by centre, axes and half edge lengths.
struct OrientedBox {
    glm::vec3 centre{0.0f};
    /// Columns are the box's unit axes in world space.
    glm::mat3 axes{1.0f};
    glm::vec3 half{0.5f};

    /// A box at `centre` turned by `rotation`.
    static OrientedBox make(glm::vec3 centre, glm::quat rotation, glm::vec3 half);
    /// Whether the two boxes overlap or touch (separating-axis test over the 15 axes).
    bool overlaps(const OrientedBox& other) const;
    /// Whether the sphere at `point` with `radius` overlaps or touches the box.
    bool touchesSphere(glm::vec3 point, float radius) const;
    /// Half the length of the box's diagonal: no point of it is farther from the centre.
    float reach() const;
};

}  // namespace quorbel
