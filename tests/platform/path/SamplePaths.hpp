#pragma once
// Anchor sets the path tests share: shapes that stress sampling and closest-point search.

#include <cmath>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace path_test {

struct NamedAnchors {
    std::string name;
    std::vector<glm::vec3> anchors;
    bool closed = false;
};

inline void PrintTo(const NamedAnchors& a, std::ostream* os) { *os << a.name; }

/// A flat road that swings left and right, like a level.
inline std::vector<glm::vec3> winding() {
    return {{0, 0, 0}, {0, 0, 20}, {12, 0, 35}, {-10, 0, 55}, {-4, 0, 80}, {15, 0, 95}, {0, 0, 120}};
}

/// Goes out and comes back alongside itself 2 units away: the nearest vertex index is no hint.
inline std::vector<glm::vec3> hairpin() {
    return {{0, 0, 0}, {0, 0, 15}, {0, 0, 30}, {1, 0, 33}, {2, 0, 30}, {2, 0, 15}, {2, 0, 0}, {4, 0, -3}, {6, 0, 0}, {6, 0, 25}};
}

/// A spiral climbing through two and a half turns, whose turns pass over each other.
inline std::vector<glm::vec3> spiral() {
    std::vector<glm::vec3> out;
    for (int i = 0; i <= 20; ++i) {
        const float a = static_cast<float>(i) * 0.8f;
        const float r = 6.0f + 0.4f * static_cast<float>(i);
        out.emplace_back(r * std::cos(a), 0.35f * static_cast<float>(i), r * std::sin(a));
    }
    return out;
}

/// A figure eight whose two lobes cross in the middle.
inline std::vector<glm::vec3> figureEight() {
    return {{0, 0, 0}, {10, 0, 10}, {20, 0, 0}, {10, 0, -10}, {0, 0, 0}, {-10, 0, 10}, {-20, 0, 0}, {-10, 0, -10}};
}

/// Random anchors in a box, seeded: an unplanned, kinked shape.
inline std::vector<glm::vec3> scattered(unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> xz(-40.0f, 40.0f);
    std::uniform_real_distribution<float> y(-3.0f, 3.0f);
    std::vector<glm::vec3> out;
    for (int i = 0; i < 12; ++i) out.emplace_back(xz(rng), y(rng), xz(rng));
    return out;
}

inline std::vector<NamedAnchors> curvyPaths() {
    return {{"winding", winding()},       {"hairpin", hairpin()},          {"spiral", spiral()},
            {"figureEight", figureEight(), true}, {"scattered", scattered(7)}, {"closedScattered", scattered(11), true}};
}

}  // namespace path_test
