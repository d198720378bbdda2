#pragma once
// A fresh headless world per test with the graphics and effects readers registered, the log
// kept off stderr, frames run as the game runs them, and helpers that read meshes back as
// world-space triangles.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/core/GameObject.hpp"
#include "platform/core/Mesh.hpp"
#include "platform/core/Resources.hpp"
#include "platform/core/World.hpp"
#include "platform/effects/EffectsComponentReaders.hpp"
#include "platform/graphics/GraphicsComponentReaders.hpp"
#include "platform/graphics/MaterialLibrary.hpp"

namespace effects_test {

/// One headless frame, as the game runs them.
inline constexpr float frameSeconds = 1.0f / 60.0f;

/// A triangle by its corners, in winding order.
using Triangle = std::array<glm::vec3, 3>;

/// Triangles [first, first + count) of `mesh` placed by `toWorld`.
inline std::vector<Triangle> worldTriangles(const engine::Mesh& mesh, const glm::mat4& toWorld, std::size_t first = 0,
                                            std::size_t count = SIZE_MAX) {
    std::vector<Triangle> out;
    const std::size_t end = count == SIZE_MAX ? mesh.triangleCount() : std::min(mesh.triangleCount(), first + count);
    for (std::size_t t = first; t < end; ++t) {
        Triangle tri;
        for (int i = 0; i < 3; ++i) tri[i] = glm::vec3(toWorld * glm::vec4(mesh.positions[mesh.indices[3 * t + i]], 1.0f));
        out.push_back(tri);
    }
    return out;
}

/// True when `a` and `b` are the same corners in the same winding, within `tolerance`
/// (whichever corner each starts at).
inline bool sameTriangle(const Triangle& a, const Triangle& b, float tolerance) {
    const auto near = [tolerance](glm::vec3 x, glm::vec3 y) {
        return std::abs(x.x - y.x) <= tolerance && std::abs(x.y - y.y) <= tolerance && std::abs(x.z - y.z) <= tolerance;
    };
    for (int r = 0; r < 3; ++r) {
        if (near(a[0], b[r]) && near(a[1], b[(r + 1) % 3]) && near(a[2], b[(r + 2) % 3])) return true;
    }
    return false;
}

/// Success when `actual` holds exactly the triangles of `expected` (as a multiset, in any
/// order, winding kept), corners within `tolerance`.
inline ::testing::AssertionResult sameTriangles(const std::vector<Triangle>& actual, const std::vector<Triangle>& expected,
                                                float tolerance = 1e-4f) {
    if (actual.size() != expected.size()) {
        return ::testing::AssertionFailure() << actual.size() << " triangles, expected " << expected.size();
    }
    std::vector<bool> used(actual.size(), false);
    for (std::size_t e = 0; e < expected.size(); ++e) {
        bool found = false;
        for (std::size_t a = 0; a < actual.size() && !found; ++a) {
            if (!used[a] && sameTriangle(actual[a], expected[e], tolerance)) used[a] = found = true;
        }
        if (!found) return ::testing::AssertionFailure() << "expected triangle " << e << " is missing or turned round";
    }
    return ::testing::AssertionSuccess();
}

/// Every object of the scene, all depths.
inline int objectCount(const engine::World& world) {
    int count = 0;
    for (const auto& root : world.roots()) root->forEachInTree([&](engine::GameObject&) { ++count; });
    return count;
}

class EffectsFixture : public ::testing::Test {
protected:
    EffectsFixture() {
        world.log().setSink({});
        world.provide(materials);
        engine::registerGraphicsComponents(world.resources(), *materials);
        engine::registerEffectsComponents(world.resources(), *materials);
    }

    /// Runs `count` headless frames.
    void frames(int count = 1) {
        for (int i = 0; i < count; ++i) world.runFrame(frameSeconds);
    }

    std::shared_ptr<engine::MaterialLibrary> materials = std::make_shared<engine::MaterialLibrary>();
    engine::World world;
};

}  // namespace effects_test
