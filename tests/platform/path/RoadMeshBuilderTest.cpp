/*
 * Checks the visible road mesh: its vertex and index layout, the way its faces and normals point,
 * its width, texture coordinates and thickness, and how it treats odd settings. A table of path
 * and settings pairs runs through the parameterised shape tests, and single tests cover cases that
 * need their own numbers. Many checks go from a path vertex straight to mesh vertices, so they
 * depend on the top strip being stored first, two vertices per path vertex. A change to that
 * layout in buildRoadMesh has to be carried into these index sums.
 */
#include "platform/path/RoadMeshBuilder.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "SamplePaths.hpp"
#include "platform/path/BezierPath.hpp"
#include "platform/path/VertexPath.hpp"

namespace {

using engine::BezierPath;
using engine::buildRoadMesh;
using engine::kRoadTopSubmesh;
using engine::kRoadUndersideSubmesh;
using engine::Mesh;
using engine::RoadSettings;
using engine::VertexPath;

VertexPath flatWinding() { return VertexPath(BezierPath(path_test::winding())); }
/// A road that climbs and dips while it bends.
VertexPath hillyRoad() {
    return VertexPath(BezierPath({{0, 0, 0}, {0, 3, 20}, {10, 8, 40}, {0, 2, 60}, {-8, 6, 80}, {0, 0, 100}}));
}

// Left unnormalised: its length is twice the triangle's area, so a sliver gives a vector near zero
// that callers can detect before dividing by its length.
glm::vec3 faceNormal(const Mesh& m, std::size_t triangle) {
    const glm::vec3 a = m.positions[m.indices[3 * triangle]];
    const glm::vec3 b = m.positions[m.indices[3 * triangle + 1]];
    const glm::vec3 c = m.positions[m.indices[3 * triangle + 2]];
    return glm::cross(b - a, c - a);
}

/// Indices of the vertices used by one submesh.
std::vector<std::uint32_t> verticesOf(const Mesh& m, std::size_t submesh) {
    const auto& s = m.submeshes[submesh];
    std::vector<std::uint32_t> out(m.indices.begin() + s.firstIndex, m.indices.begin() + s.firstIndex + s.indexCount);
    // Neighbouring triangles share vertices, so the index range holds repeats; unique only removes
    // adjacent ones and needs the sort first.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// One row of the shape table. It holds a function instead of a built path, so each test samples
// the path when it runs.
struct ShapeCase {
    const char* name;
    VertexPath (*path)();
    RoadSettings settings;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class RoadMeshShape : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(RoadMeshShape, HasTheExpectedCountsAndValidIndices) {
    const VertexPath path = GetParam().path();
    const Mesh m = buildRoadMesh(path, GetParam().settings);
    // N path vertices bound N - 1 segments. Each segment takes 2 triangles for the top and 6 in
    // the other submesh, 8 in all; 11 path vertices would give 88 mesh vertices and 80 triangles.
    const std::size_t segments = path.vertexCount() - 1;
    EXPECT_TRUE(m.isConsistent());
    EXPECT_EQ(m.vertexCount(), 8 * path.vertexCount());
    EXPECT_EQ(m.triangleCount(), 8 * segments);
    ASSERT_EQ(m.submeshes.size(), 2u);
    EXPECT_EQ(m.triangleCount(kRoadTopSubmesh), 2 * segments);
    EXPECT_EQ(m.triangleCount(kRoadUndersideSubmesh), 6 * segments);
    // The two index ranges adjoin: the second starts at the index where the first one's count
    // ends.
    EXPECT_EQ(m.submeshes[1].firstIndex, m.submeshes[0].indexCount);
}

TEST_P(RoadMeshShape, EveryTriangleFacesTheWayOfItsVertexNormals) {
    const Mesh m = buildRoadMesh(GetParam().path(), GetParam().settings);
    for (std::size_t t = 0; t < m.triangleCount(); ++t) {
        const glm::vec3 n = faceNormal(m, t);
        if (glm::length(n) < 1e-8f) continue;  // zero thickness makes the sides flat slivers
        for (int k = 0; k < 3; ++k) {
            // A dot product of 0.5 allows up to 60 degrees between face and vertex normal, which
            // leaves room for bends and slopes but still fails a triangle wound backwards.
            ASSERT_GT(glm::dot(glm::normalize(n), m.normals[m.indices[3 * t + k]]), 0.5f) << "triangle " << t;
        }
    }
}

TEST_P(RoadMeshShape, TopIsAsWideAsAskedAndCentredOnThePath) {
    const VertexPath path = GetParam().path();
    const RoadSettings& s = GetParam().settings;
    const Mesh m = buildRoadMesh(path, s);
    // The top strip is the first two vertices of each section, left then right.
    for (std::size_t i = 0; i < path.vertexCount(); i += 7) {
        // Path vertex i owns mesh vertices 2i and 2i + 1, so the top strip lies in one block at
        // the front of the vertex array and is not interleaved with the other six vertices of a
        // section.
        const glm::vec3 left = m.positions[2 * i], right = m.positions[2 * i + 1];
        ASSERT_NEAR(glm::distance(left, right), s.width, 1e-4f * s.width) << i;
        ASSERT_LT(glm::distance((left + right) * 0.5f, path.point(i)), 1e-4f) << i;
        ASSERT_NEAR(glm::dot(right - left, path.tangent(i)), 0.0f, 1e-4f) << i;
        // The lengthwise texture coordinate grows with distance travelled, not with vertex number,
        // so uneven vertex spacing does not stretch the texture. At a tiling of 0.25, 20 units
        // along gives 5.
        ASSERT_NEAR(m.uvs[2 * i].y, path.distance(i) * s.textureTiling, 1e-3f) << i;
    }
}

// Settings left out of a row keep their defaults. The lambda turns each row's name into the test
// name, so names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, RoadMeshShape,
    ::testing::Values(ShapeCase{"flat", flatWinding, {}}, ShapeCase{"wideFlattened", flatWinding, {.width = 9.0f, .flattenSurface = true}},
                      ShapeCase{"hilly", hillyRoad, {.width = 3.0f, .thickness = 0.5f, .textureTiling = 0.25f}},
                      ShapeCase{"hillyFlattened", hillyRoad, {.thickness = 1.0f, .flattenSurface = true}},
                      ShapeCase{"paperThin", flatWinding, {.thickness = 0.0f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RoadMesh, FlatRoadTopNormalsAllPointUp) {
    const Mesh m = buildRoadMesh(flatWinding(), {});
    for (std::uint32_t v : verticesOf(m, kRoadTopSubmesh)) ASSERT_LT(glm::distance(m.normals[v], glm::vec3(0, 1, 0)), 1e-5f);
    // Counting from triangle 0 covers the top because its indices come first in the buffer.
    for (std::size_t t = 0; t < m.triangleCount(kRoadTopSubmesh); ++t) ASSERT_GT(faceNormal(m, t).y, 0.0f);
}

TEST(RoadMesh, FlattenedTopStaysHorizontalOnSlopesAndTheOtherTiltsWithThem) {
    const VertexPath path = hillyRoad();
    const Mesh flat = buildRoadMesh(path, {.flattenSurface = true});
    const Mesh tilted = buildRoadMesh(path, {});
    bool anyTilt = false;
    // The indices come from the flat mesh but are used on the tilted one too; that works because
    // both are built from the same path and share a layout.
    for (std::uint32_t v : verticesOf(flat, kRoadTopSubmesh)) {
        ASSERT_LT(glm::distance(flat.normals[v], glm::vec3(0, 1, 0)), 1e-5f);
        // Undoes the two-per-section layout: mesh vertices 14 and 15 both belong to path vertex 7.
        const std::size_t vertex = v / 2;
        ASSERT_NEAR(glm::dot(tilted.normals[v], path.tangent(vertex)), 0.0f, 1e-4f);
        // Without this flag the test could pass on a path with no real slope. A normal with y
        // below 0.99 leans by more than about 8 degrees.
        anyTilt = anyTilt || tilted.normals[v].y < 0.99f;
    }
    EXPECT_TRUE(anyTilt);
}

TEST(RoadMesh, BoundsOfAStraightRoad) {
    const VertexPath path(BezierPath({{0, 0, 0}, {0, 0, 10}}));
    const auto b = buildRoadMesh(path, {.width = 4.0f, .thickness = 0.5f}).bounds();
    // The top lies on the path at y = 0 and the thickness hangs below it, so the lowest point is
    // -0.5.
    EXPECT_LT(glm::distance(b.min, glm::vec3(-2, -0.5f, 0)), 1e-5f);
    EXPECT_LT(glm::distance(b.max, glm::vec3(2, 0, 10)), 1e-5f);
}

TEST(RoadMesh, SpaceMatrixMovesTheMeshAndKeepsItFacingOutEvenWhenMirrored) {
    const VertexPath path = flatWinding();
    const Mesh world = buildRoadMesh(path, {});
    // The scale applies first, then the move. The mirror gives the matrix a negative determinant,
    // which would turn the faces inside out unless winding is corrected along with it.
    const glm::mat4 toLocal = glm::scale(glm::translate(glm::mat4(1.0f), {-5, -1, 0}), {-1, 1, 1});
    const Mesh local = buildRoadMesh(path, {}, toLocal);
    ASSERT_EQ(local.vertexCount(), world.vertexCount());
    for (std::size_t v = 0; v < world.vertexCount(); v += 13) {
        ASSERT_LT(glm::distance(local.positions[v], glm::vec3(toLocal * glm::vec4(world.positions[v], 1.0f))), 1e-4f);
    }
    for (std::size_t t = 0; t < local.triangleCount(); ++t) {
        // Only the sign matters, so the face normal needs no scaling. There is no sliver skip
        // here: the default thickness must be above zero for the side triangles to pass.
        ASSERT_GT(glm::dot(faceNormal(local, t), local.normals[local.indices[3 * t]]), 0.0f) << t;
    }
}

TEST(RoadMesh, BadSettingsFallBackToDefaults) {
    const VertexPath path = flatWinding();
    const Mesh reference = buildRoadMesh(path, {});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Mesh m = buildRoadMesh(path, {.width = -3.0f, .thickness = nan, .textureTiling = nan});
    // Exact equality is intended: a replaced setting must follow the same arithmetic as the
    // default, to the last bit.
    EXPECT_EQ(m.positions, reference.positions);
    EXPECT_EQ(m.uvs, reference.uvs);
}

TEST(RoadMesh, NarrowAndWideStretchesFollowTheWidthPointsAndDropUnusableOnes) {
    const VertexPath path = hillyRoad();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // 4 wide to 20, narrowing to 2 by 30, 2 to 50, widening to 6 by 60 and on; the NaN, the
    // zero width and the point out of order are dropped.
    const RoadSettings s{.width = 9.0f, .flattenSurface = true,
                         .widths = {{20, 4}, {25, nan}, {30, 2}, {40, 0}, {50, 2}, {45, 7}, {60, 6}}};
    const Mesh m = buildRoadMesh(path, s);
    struct At {
        float distance;
        float width;
    };
    // Before the first width point and after the last, the nearest one's width holds, so the
    // general width of 9 never shows. At 25 the road is halfway from 4 to 2, giving 3; at 55 it is
    // halfway from 2 to 6, giving 4.
    for (const At at : {At{0, 4}, At{10, 4}, At{25, 3}, At{40, 2}, At{55, 4}, At{70, 6}, At{path.length(), 6}}) {
        // Widths can only be read at path vertices, so the closest one to the wanted distance
        // stands in, and its offset feeds the tolerance below.
        std::size_t nearest = 0;
        for (std::size_t i = 0; i < path.vertexCount(); ++i) {
            if (std::abs(path.distance(i) - at.distance) < std::abs(path.distance(nearest) - at.distance)) nearest = i;
        }
        const float off = std::abs(path.distance(nearest) - at.distance);
        const float top = glm::distance(m.positions[2 * nearest], m.positions[2 * nearest + 1]);
        // Within the slope of the widest change (0.4 a unit) over the vertex's distance off.
        EXPECT_NEAR(top, at.width, 0.4f * off + 1e-3f) << "at " << at.distance;
        EXPECT_LT(glm::distance((m.positions[2 * nearest] + m.positions[2 * nearest + 1]) * 0.5f, path.point(nearest)), 1e-4f);
    }
}

TEST(RoadMesh, OneVertexPathGivesNoTriangles) {
    const Mesh m = buildRoadMesh(VertexPath(), {});
    EXPECT_TRUE(m.isConsistent());
    EXPECT_EQ(m.triangleCount(), 0u);
    // Both submeshes stay present even when empty, so code that indexes them by constant needs no
    // special case.
    EXPECT_EQ(m.submeshes.size(), 2u);
}

}  // namespace
