/*
 * Tests a turned box for contact with another box or a sphere. make turns the quaternion into
 * three axes, and both tests project the offset between centres onto them to compare it with half
 * edge lengths. This relies on the axes being of unit length and at right angles.
 */
#include "autoplay/OrientedBox.hpp"

#include <cmath>

#include <glm/geometric.hpp>

namespace quorbel {

OrientedBox OrientedBox::make(glm::vec3 centre, glm::quat rotation, glm::vec3 half) {
    return OrientedBox{centre, glm::mat3_cast(rotation), half};
}

bool OrientedBox::overlaps(const OrientedBox& other) const {
    // Gottschalk's test: R expresses the other box's axes in this box's frame; the epsilon
    // keeps near-parallel edge axes from producing a false separation.
    constexpr float epsilon = 1e-5f;
    float r[3][3];
    float absR[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            r[i][j] = glm::dot(axes[i], other.axes[j]);
            absR[i][j] = std::fabs(r[i][j]) + epsilon;
        }
    }
    const glm::vec3 d = other.centre - centre;
    const float t[3] = {glm::dot(d, axes[0]), glm::dot(d, axes[1]), glm::dot(d, axes[2])};
    const glm::vec3& a = half;
    const glm::vec3& b = other.half;
    // This box's face axes. Two aligned boxes with halves of 0.5 and centres 1.2 apart on x part
    // here, as 1.2 exceeds about 1.0.
    for (int i = 0; i < 3; ++i) {
        const float rb = b[0] * absR[i][0] + b[1] * absR[i][1] + b[2] * absR[i][2];
        if (std::fabs(t[i]) > a[i] + rb) return false;
    }
    // The other box's face axes; t is in this box's frame, so column j of r turns it.
    for (int j = 0; j < 3; ++j) {
        const float ra = a[0] * absR[0][j] + a[1] * absR[1][j] + a[2] * absR[2][j];
        const float tj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::fabs(tj) > ra + b[j]) return false;
    }
    // Cross products of one edge from each box, which catch boxes that pass edge to edge.
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3;
            const int j2 = (j + 2) % 3;
            const float ra = a[i1] * absR[i2][j] + a[i2] * absR[i1][j];
            const float rb = b[j1] * absR[i][j2] + b[j2] * absR[i][j1];
            const float tl = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            if (std::fabs(tl) > ra + rb) return false;
        }
    }
    return true;
}

// Sums the squared excess beyond the faces, which is the squared distance to the box's nearest
// point; a centre inside gives 0. With halves of 1, an offset of (4, 5, 0) along the axes gives 9
// + 16 = 25, so a radius of 5 just touches.
bool OrientedBox::touchesSphere(glm::vec3 point, float radius) const {
    const glm::vec3 d = point - centre;
    float outside = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const float along = glm::dot(d, axes[i]);
        const float excess = std::fabs(along) - half[i];
        if (excess > 0.0f) outside += excess * excess;
    }
    return outside <= radius * radius;
}

float OrientedBox::reach() const { return glm::length(half); }

}  // namespace quorbel
