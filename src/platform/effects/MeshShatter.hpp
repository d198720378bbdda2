#pragma once
// Cuts a mesh into a few solid-looking fragments for an explosion. The triangles are taken to
// world space first, then grouped into patches of neighbouring triangles: seeds are picked by
// farthest-point sampling over the triangle centres (even coverage, no random draws) and every
// triangle joins its nearest seed. Each patch becomes a thin shell: its own triangles as they
// were (the surface), the same triangles pushed back by the thickness and turned round (the
// back), and side walls along the patch's open edges, so a turning fragment never shows a gap.
// Vertices at the same position count as one when finding open edges, so split normals and
// UV seams don't put walls inside a patch.
// Cost: O(triangles × fragments) to group, plus one sort of all edges.

#include <cstddef>
#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

struct Mesh;

/// How a mesh is cut.
struct MeshShatterSettings {
    /// Most fragments (clamped to 1..MeshShatter::fragmentLimit).
    int maxFragments = 24;
    /// Depth of each fragment's shell, in world units; 0 gives flat two-sided shards.
    float thickness = 0.05f;
};

/// One piece of a shattered mesh.
struct MeshFragment {
    /// The piece's own mesh, one submesh, positions relative to `centre`, world orientation.
    std::shared_ptr<const Mesh> mesh;
    /// World position of the piece's middle (the mean of its triangle centres).
    glm::vec3 centre{0.0f};
    /// The first this-many triangles of `mesh` are the original surface, unchanged in world
    /// space once `centre` is added back; the rest are the back and the walls.
    std::size_t surfaceTriangles = 0;
};

class MeshShatter {
public:
    /// Hard cap on fragments per mesh, whatever the settings ask.
    static constexpr int fragmentLimit = 256;

    /// The fragments of `mesh` placed by `toWorld`: min(maxFragments, triangles) of them, each
    /// holding at least one triangle. Triangles with an index past the vertices, or of zero area
    /// (they draw nothing), are left out; a mesh with none left gives no fragments.
    static std::vector<MeshFragment> shatter(const Mesh& mesh, const glm::mat4& toWorld,
                                             const MeshShatterSettings& settings = {});
};

}  // namespace engine
