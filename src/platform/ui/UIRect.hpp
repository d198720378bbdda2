#pragma once
// A rectangle of the UI, in pixels with the origin at the bottom-left corner and y going up
// (the layout's convention; the window flips its own y-down pointer positions into it).

#include <glm/vec2.hpp>

namespace engine {

struct UIRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    /// Width and height (negative when the rect is turned inside out by its size).
    glm::vec2 size() const { return max - min; }
    /// The centre point.
    glm::vec2 center() const { return (min + max) * 0.5f; }
    /// True when `point` lies inside or on the edge.
    bool contains(glm::vec2 point) const {
        return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
    }
    /// The same rect with both corners multiplied by `factor` (canvas units to pixels).
    UIRect scaled(float factor) const { return UIRect{min * factor, max * factor}; }
};

}  // namespace engine
