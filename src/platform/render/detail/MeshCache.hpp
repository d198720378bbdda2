#pragma once
// GPU copies of the scene's meshes, keyed by the shared Mesh they were made from. Meshes are
// immutable once shared, so a copy is made once and kept while the mesh is alive and drawn;
// an entry whose mesh has been freed (the weak pointer expired, its address perhaps reused)
// or that went undrawn for a while is released at the end of a frame.

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/core/Mesh.hpp"


namespace engine::gl {

/// One mesh on the GPU: a vertex array with positions and normals, and its index buffer.
struct GpuMesh {
    unsigned vertexArray = 0;
    unsigned vertexBuffer = 0;
    unsigned indexBuffer = 0;
    std::uint32_t indexCount = 0;
    /// The mesh's box, for the passes that place things by it (blob shadows).
    MeshBounds bounds;
};

class MeshCache {
public:
    MeshCache() = default;
    ~MeshCache();
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    /// The GPU copy of `mesh`, made on first use; nullptr for an empty or inconsistent mesh.
    /// Its vertex array has the per-instance attributes enabled; their pointers are set per draw.
    const GpuMesh* get(const std::shared_ptr<const Mesh>& mesh);
    /// Ends a frame: releases entries whose mesh is gone or that were not drawn for
    /// `unusedFrames` frames.
    void endFrame(std::uint64_t unusedFrames = 120);
    /// Number of meshes held.
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::weak_ptr<const Mesh> mesh;
        GpuMesh gpu;
        std::uint64_t lastUsed = 0;
    };
    static bool upload(const Mesh& mesh, GpuMesh& out);
    static void release(GpuMesh& gpu);

    std::unordered_map<const Mesh*, Entry> entries_;
    std::uint64_t frame_ = 0;
};

}  // namespace engine::gl
