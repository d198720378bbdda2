/*
 * Uploads a mesh on its first get() and hands back the same GPU copy until it is released. get()
 * stamps the entry with the current frame number; endFrame() compares that stamp, frees stale
 * entries and then advances the counter. Call endFrame() after the frame's draws, since it may
 * delete objects that pointers from get() still refer to.
 */
#include "platform/render/detail/MeshCache.hpp"

#include <vector>

#include "platform/core/Mesh.hpp"
#include "platform/render/detail/GlApi.hpp"
#include "platform/render/detail/Shaders.hpp"

namespace engine::gl {

MeshCache::~MeshCache() {
    if (api.DeleteBuffers == nullptr) return;
    for (auto& [key, entry] : entries_) release(entry.gpu);
}

const GpuMesh* MeshCache::get(const std::shared_ptr<const Mesh>& mesh) {
    if (!mesh) return nullptr;
    auto it = entries_.find(mesh.get());
    // Same address but a different (newer) mesh: the old one was freed and its memory reused.
    if (it != entries_.end() && it->second.mesh.lock() != mesh) {
        release(it->second.gpu);
        entries_.erase(it);
        it = entries_.end();
    }
    if (it == entries_.end()) {
        Entry entry;
        entry.mesh = mesh;
        // A mesh that cannot be uploaded is not stored, so the next get() tests it again.
        if (!upload(*mesh, entry.gpu)) return nullptr;
        it = entries_.emplace(mesh.get(), entry).first;
    }
    it->second.lastUsed = frame_;
    // An unordered_map does not move its elements when it grows, so this pointer survives later
    // insertions, until its own entry is erased.
    return &it->second.gpu;
}

void MeshCache::endFrame(std::uint64_t unusedFrames) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        // With the default of 120, a mesh last used in frame 10 survives the end of frame 130 and
        // is released at the end of frame 131.
        if (it->second.mesh.expired() || frame_ - it->second.lastUsed > unusedFrames) {
            release(it->second.gpu);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    ++frame_;
}

bool MeshCache::upload(const Mesh& mesh, GpuMesh& out) {
    if (mesh.indices.empty() || !mesh.isConsistent()) return false;
    std::vector<float> vertices;
    vertices.reserve(mesh.positions.size() * 6);
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        const glm::vec3& p = mesh.positions[i];
        const glm::vec3& n = mesh.normals[i];
        vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    }
    api.GenVertexArrays(1, &out.vertexArray);
    api.BindVertexArray(out.vertexArray);
    api.GenBuffers(1, &out.vertexBuffer);
    api.BindBuffer(GL_ARRAY_BUFFER, out.vertexBuffer);
    api.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                   GL_STATIC_DRAW);
    const GLsizei stride = 6 * sizeof(float);
    api.EnableVertexAttribArray(MeshPosition);
    api.VertexAttribPointer(MeshPosition, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    api.EnableVertexAttribArray(MeshNormal);
    api.VertexAttribPointer(MeshNormal, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    // Per-instance model matrix and colour: the pointers (into the frame's instance buffer)
    // are set per draw.
    for (unsigned column = 0; column < 5; ++column) {
        const unsigned location = column < 4 ? MeshModel0 + column : MeshColor;
        api.EnableVertexAttribArray(location);
        // A divisor of 1 advances the attribute once per instance instead of once per vertex.
        api.VertexAttribDivisor(location, 1);
    }
    api.GenBuffers(1, &out.indexBuffer);
    // The vertex array remembers this binding, so binding the array for a draw brings its index
    // buffer along.
    api.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, out.indexBuffer);
    api.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                   mesh.indices.data(), GL_STATIC_DRAW);
    out.indexCount = static_cast<std::uint32_t>(mesh.indices.size());
    out.bounds = mesh.bounds();
    api.BindVertexArray(0);
    return true;
}

void MeshCache::release(GpuMesh& gpu) {
    api.DeleteBuffers(1, &gpu.vertexBuffer);
    api.DeleteBuffers(1, &gpu.indexBuffer);
    api.DeleteVertexArrays(1, &gpu.vertexArray);
    gpu = GpuMesh{};
}

}  // namespace engine::gl
