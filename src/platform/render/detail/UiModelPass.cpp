#include "platform/render/detail/UiModelPass.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/GameObject.hpp"
#include "platform/core/Mesh.hpp"
#include "platform/graphics/Material.hpp"
#include "platform/graphics/MeshRenderer.hpp"
#include "platform/render/detail/GlApi.hpp"
#include "platform/render/detail/MeshPass.hpp"
#include "platform/render/detail/Shaders.hpp"
#include "platform/render/detail/UiPainter.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"

namespace engine::gl {

namespace {

// From the upper left and in front of the screen (canvas -z is toward the player).
const glm::vec3 lightDirection = glm::normalize(glm::vec3(-0.4f, 0.7f, -0.6f));
// A bake goes once more than this many beginFrame calls have passed since its last draw, about two
// seconds at 60 frames a second.
constexpr std::uint64_t unusedFrames = 120;

bool isUiRect(const GameObject& object) {
    return object.getComponent<RectTransform>() != nullptr || object.getComponent<Canvas>() != nullptr;
}

// Searches the whole subtree and ignores whether objects or renderers are active, so a model that
// is switched off still counts as one.
bool hasMesh(const GameObject& object) {
    if (const auto* renderer = object.getComponent<MeshRenderer>(); renderer != nullptr && renderer->mesh) return true;
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        if (hasMesh(object.child(i))) return true;
    }
    return false;
}

constexpr std::size_t floatsPerVertex = 10;  // position, normal, colour
// How far apart, in pixels on the picture, a bake's vertices are at least (closer ones merge).
constexpr float mergedPixels = 1.25f;

/// The cofactor matrix turns normals right under any scale (see the mesh shader).
glm::mat3 normalMatrixOf(const glm::mat4& matrix) {
    const glm::mat3 m(matrix);
    return glm::mat3(glm::cross(m[1], m[2]), glm::cross(m[2], m[0]), glm::cross(m[0], m[1]));
}

bool overlaps(const UIRect& rect, glm::ivec2 viewport) {
    return rect.max.x >= 0.0f && rect.max.y >= 0.0f && rect.min.x <= static_cast<float>(viewport.x) &&
           rect.min.y <= static_cast<float>(viewport.y);
}

/// One solid part of a model: a range of a mesh in one colour.
struct Part {
    // Borrowed from the renderer, so a Part should not outlive the visit it is passed to.
    const Mesh* mesh;
    std::uint32_t firstIndex;
    std::uint32_t indexCount;
    Color color;
};

/// Calls `visit(part, relative)` for every solid part of the model under `object`, with the
/// matrix from the part's object to the model's root (the root's own transform left out).
template <class Visit>
void forEachPart(const GameObject& object, const glm::mat4& relative, Visit&& visit) {
    const auto* renderer = object.getComponent<MeshRenderer>();
    if (renderer != nullptr && renderer->isActiveAndEnabled() && renderer->mesh && !renderer->materials.empty()) {
        const Mesh& mesh = *renderer->mesh;
        // A mesh without submeshes counts as one range over all its indices.
        const std::size_t ranges = std::max<std::size_t>(mesh.submeshes.size(), 1);
        for (std::size_t i = 0; i < ranges; ++i) {
            const Material* material = renderer->materialFor(i);
            if (material == nullptr || material->additive) continue;
            Part part{&mesh, 0, static_cast<std::uint32_t>(mesh.indices.size()), material->color()};
            if (!mesh.submeshes.empty()) {
                part.firstIndex = mesh.submeshes[i].firstIndex;
                part.indexCount = mesh.submeshes[i].indexCount;
            }
            // Submeshes beyond the material list are shaded so they stand apart, with alpha kept.
            // With two materials, submesh 2 is the first to be shaded.
            if (i > 0 && i >= renderer->materials.size()) {
                part.color = Color(glm::vec3(part.color) * MeshPass::reusedMaterialShade, part.color.w);
            }
            // Any alpha below 1 counts as see-through and drops the part, as does an empty range.
            if (part.indexCount > 0 && part.color.w >= 1.0f && mesh.isConsistent()) visit(part, relative);
        }
    }
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        const GameObject& child = object.child(i);
        // Skipping a child skips everything below it as well.
        if (child.activeSelf() && !child.isBeingDestroyed()) {
            // The parent's matrix goes on the left, so a part's points pass through its own
            // transform first. As the root's transform never enters, turning or moving the whole
            // model leaves the hash unchanged and needs no new bake.
            forEachPart(child, relative * child.transform().localMatrix(), visit);
        }
    }
}

/// A cell of a bake's grid and the way the normals of the vertices in it lean.
struct CellKey {
    glm::ivec3 at;
    int lean;
    bool operator==(const CellKey&) const = default;
    struct Hash {
        std::size_t operator()(const CellKey& k) const {
            std::size_t h = static_cast<std::size_t>(k.lean);
            for (int i = 0; i < 3; ++i) h = h * 0x9E3779B97F4A7C15ULL + static_cast<std::size_t>(static_cast<std::uint32_t>(k.at[i]));
            return h;
        }
    };
};

/// FNV-1a over raw bytes.
void mix(std::uint64_t& hash, const void* data, std::size_t size) {
    // Raw bytes are hashed, so 0.0 and -0.0 differ; that costs at most a needless bake.
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        hash ^= bytes[i];
        hash *= 0x100000001b3ULL;
    }
}

}  // namespace

UiModelPass::~UiModelPass() {
    if (api.DeleteBuffers == nullptr) return;
    for (unsigned* buffer : {&vertexBuffer_, &indexBuffer_, &instanceBuffer_}) {
        if (*buffer != 0) api.DeleteBuffers(1, buffer);
    }
    if (vertexArray_ != 0) api.DeleteVertexArrays(1, &vertexArray_);
}

bool UiModelPass::init(bool es, std::string& error) {
    if (!buildMeshProgram(program_, es, error)) return false;
    api.GenVertexArrays(1, &vertexArray_);
    api.GenBuffers(1, &vertexBuffer_);
    api.GenBuffers(1, &indexBuffer_);
    api.GenBuffers(1, &instanceBuffer_);
    api.BindVertexArray(vertexArray_);
    api.BindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    const GLsizei stride = floatsPerVertex * sizeof(float);
    api.EnableVertexAttribArray(MeshPosition);
    api.VertexAttribPointer(MeshPosition, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    api.EnableVertexAttribArray(MeshNormal);
    api.VertexAttribPointer(MeshNormal, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    // The colour comes with each vertex here.
    api.EnableVertexAttribArray(MeshColor);
    api.VertexAttribDivisor(MeshColor, 0);
    api.VertexAttribPointer(MeshColor, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(6 * sizeof(float)));
    // The stream is already in picture space: the one instance's model matrix is the identity.
    const glm::mat4 identity(1.0f);
    api.BindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    api.BufferData(GL_ARRAY_BUFFER, 16 * sizeof(float), glm::value_ptr(identity), GL_STATIC_DRAW);
    for (unsigned c = 0; c < 4; ++c) {
        api.EnableVertexAttribArray(MeshModel0 + c);
        api.VertexAttribDivisor(MeshModel0 + c, 1);
        api.VertexAttribPointer(MeshModel0 + c, 4, GL_FLOAT, GL_FALSE, 16 * sizeof(float),
                                reinterpret_cast<const void*>(std::size_t{c} * 4 * sizeof(float)));
    }
    api.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    api.BindVertexArray(0);
    return true;
}

void UiModelPass::beginFrame(glm::ivec2 viewport) {
    viewport_ = glm::max(viewport, glm::ivec2(1));
    depthCleared_ = false;
    uploaded_ = false;
    placed_.clear();
    ++frame_;
    for (auto it = baked_.begin(); it != baked_.end();) {
        if (frame_ - it->second.lastUsed > unusedFrames) {
            it = baked_.erase(it);
        } else {
            ++it;
        }
    }
}

// Objects deeper in a model have a parent that is no UI rect and give false, so a model is not
// found a second time through its children.
bool UiModelPass::isModelRoot(const GameObject& object) {
    const GameObject* parent = object.parent();
    return parent != nullptr && !isUiRect(object) && isUiRect(*parent) && hasMesh(object);
}

// Parts are mixed in the order of the walk, so reordering children changes the result. A mesh
// counts by its address, not by its contents.
std::uint64_t UiModelPass::signatureOf(const GameObject& model) {
    // The standard 64-bit FNV offset basis; a model without solid parts keeps this value.
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    forEachPart(model, glm::mat4(1.0f), [&](const Part& part, const glm::mat4& relative) {
        mix(hash, &part.mesh, sizeof part.mesh);
        mix(hash, &part.firstIndex, sizeof part.firstIndex);
        mix(hash, glm::value_ptr(part.color), sizeof(float) * 4);
        mix(hash, glm::value_ptr(relative), sizeof(float) * 16);
    });
    return hash;
}

void UiModelPass::bake(const GameObject& model, float cell, Bake& into) {
    into.vertices.clear();
    into.indices.clear();
    into.min = glm::vec3(0.0f);
    into.max = glm::vec3(0.0f);
    bool first = true;
    // One part at a time, so parts and colours never merge.
    std::unordered_map<CellKey, std::uint32_t, CellKey::Hash> clusters;
    std::vector<std::uint32_t> clusterOf;
    std::vector<glm::vec3> sums;
    std::vector<glm::vec3> normals;
    std::vector<int> members;
    forEachPart(model, glm::mat4(1.0f), [&](const Part& part, const glm::mat4& relative) {
        const glm::mat3 normalMatrix = normalMatrixOf(relative);
        clusters.clear();
        clusterOf.clear();
        sums.clear();
        normals.clear();
        members.clear();
        for (std::size_t v = 0; v < part.mesh->positions.size(); ++v) {
            const glm::vec3 p = glm::vec3(relative * glm::vec4(part.mesh->positions[v], 1.0f));
            const glm::vec3 n = normalMatrix * part.mesh->normals[v];
            into.min = first ? p : glm::min(into.min, p);
            into.max = first ? p : glm::max(into.max, p);
            first = false;
            // Vertices in one cell whose normals lean the same way (a box's faces never do)
            // become one: the cell is about a pixel where the model is shown.
            const glm::ivec3 at(glm::floor(p / cell));
            const float length = glm::length(n);
            const glm::ivec3 lean(glm::round(length > 1e-6f ? n / length : glm::vec3(0.0f)));
            const CellKey key{at, (lean.x + 1) * 9 + (lean.y + 1) * 3 + (lean.z + 1)};
            const auto [it, added] = clusters.try_emplace(key, static_cast<std::uint32_t>(sums.size()));
            if (added) {
                sums.push_back(glm::vec3(0.0f));
                normals.push_back(glm::vec3(0.0f));
                members.push_back(0);
            }
            sums[it->second] += p;
            normals[it->second] += length > 1e-6f ? n / length : n;
            ++members[it->second];
            clusterOf.push_back(it->second);
        }
        const auto base = static_cast<std::uint32_t>(into.vertices.size() / floatsPerVertex);
        for (std::size_t c = 0; c < sums.size(); ++c) {
            const glm::vec3 p = sums[c] / static_cast<float>(members[c]);
            const glm::vec3 n = normals[c];
            into.vertices.insert(into.vertices.end(),
                                 {p.x, p.y, p.z, n.x, n.y, n.z, part.color.x, part.color.y, part.color.z, 1.0f});
        }
        const std::uint32_t end = std::min<std::uint32_t>(part.firstIndex + part.indexCount,
                                                          static_cast<std::uint32_t>(part.mesh->indices.size()));
        for (std::uint32_t i = part.firstIndex; i + 3 <= end; i += 3) {
            std::uint32_t corner[3];
            bool valid = true;
            for (int k = 0; k < 3; ++k) {
                const std::uint32_t index = part.mesh->indices[i + static_cast<std::uint32_t>(k)];
                valid = valid && index < clusterOf.size();
                corner[k] = valid ? clusterOf[index] : 0;
            }
            // A triangle whose corners fell into fewer than three cells covers no pixel of its own.
            if (!valid || corner[0] == corner[1] || corner[1] == corner[2] || corner[0] == corner[2]) continue;
            into.indices.insert(into.indices.end(), {base + corner[0], base + corner[1], base + corner[2]});
        }
    });
}

void UiModelPass::add(const GameObject& model, const UIRect& itemRect, float unit, const glm::mat4& place,
                      UiPainter& painter) {
    if (!overlaps(itemRect, viewport_)) return;
    // Canvas units about the item's centre to pixels, the pops around it, then the model's
    // own place in its item.
    const glm::vec2 centre = itemRect.center();
    const glm::mat4 canvas = place * glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(centre, 0.0f)), glm::vec3(unit));
    const glm::mat4 matrix = canvas * model.transform().localMatrix();
    // The bake's detail follows the model's size on the picture, in steps of a quarter octave
    // (a pop-in rebakes a few times, a turning model never).
    const float pixelsPerUnit = std::max({glm::length(glm::vec3(matrix[0])), glm::length(glm::vec3(matrix[1])),
                                          glm::length(glm::vec3(matrix[2])), 1e-6f});
    const int step = static_cast<int>(std::lround(std::log2(pixelsPerUnit) * 4.0f));
    Bake& baked = baked_[&model];
    baked.lastUsed = frame_;
    std::uint64_t signature = signatureOf(model);
    mix(signature, &step, sizeof step);
    // A fresh bake's signature is 0, which no hash (it starts from FNV's basis) comes out as.
    if (baked.signature != signature) {
        bake(model, mergedPixels / std::exp2(static_cast<float>(step) / 4.0f), baked);
        baked.signature = signature;
    }
    if (baked.indices.empty()) return;

    // What the model may cover: its box through the matrix, onto the picture.
    const glm::vec3 middle = (baked.min + baked.max) * 0.5f;
    const glm::vec3 extent = (baked.max - baked.min) * 0.5f;
    const glm::vec2 centre2 = glm::vec2(matrix * glm::vec4(middle, 1.0f));
    const glm::vec2 reach = glm::abs(glm::vec2(matrix[0])) * extent.x + glm::abs(glm::vec2(matrix[1])) * extent.y +
                            glm::abs(glm::vec2(matrix[2])) * extent.z;
    const UIRect bounds{centre2 - reach, centre2 + reach};
    placed_.push_back({painter.place(bounds), &baked, matrix});
}

void UiModelPass::upload() {
    // Every model of the frame in one stream, batch after batch: one write, however many
    // batches the UI splits them into.
    stream_.clear();
    streamIndices_.clear();
    ranges_.clear();
    std::stable_sort(placed_.begin(), placed_.end(), [](const Placed& a, const Placed& b) { return a.batch < b.batch; });
    for (const Placed& p : placed_) {
        if (ranges_.empty() || ranges_.back().batch != p.batch) ranges_.push_back({p.batch, streamIndices_.size(), 0, 0});
        Range& range = ranges_.back();
        ++range.models;
        const glm::mat3 normalMatrix = normalMatrixOf(p.matrix);
        const auto base = static_cast<std::uint32_t>(stream_.size() / floatsPerVertex);
        const std::vector<float>& in = p.bake->vertices;
        for (std::size_t v = 0; v + floatsPerVertex <= in.size(); v += floatsPerVertex) {
            const glm::vec3 position = glm::vec3(p.matrix * glm::vec4(in[v], in[v + 1], in[v + 2], 1.0f));
            const glm::vec3 normal = normalMatrix * glm::vec3(in[v + 3], in[v + 4], in[v + 5]);
            stream_.insert(stream_.end(), {position.x, position.y, position.z, normal.x, normal.y, normal.z, in[v + 6],
                                           in[v + 7], in[v + 8], in[v + 9]});
        }
        for (const std::uint32_t i : p.bake->indices) streamIndices_.push_back(base + i);
        range.indexCount += p.bake->indices.size();
    }
    api.BindVertexArray(vertexArray_);
    api.BindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    vertexUpload_.write(GL_ARRAY_BUFFER, stream_.data(), stream_.size() * sizeof(float));
    indexUpload_.write(GL_ELEMENT_ARRAY_BUFFER, streamIndices_.data(), streamIndices_.size() * sizeof(std::uint32_t));
    api.BindVertexArray(0);
    uploaded_ = true;
}

void UiModelPass::drawBatch(std::size_t batch, DrawCounts& counts) {
    if (!uploaded_) upload();
    const auto range = std::find_if(ranges_.begin(), ranges_.end(), [batch](const Range& r) { return r.batch == batch; });
    if (range == ranges_.end() || range->indexCount == 0) return;

    const glm::vec2 size(viewport_);
    // Pixels to the picture, canvas +z going into it; depth spans far more than any model is deep.
    const float depth = 10.0f * std::max(size.x, size.y);
    const glm::mat4 projection = glm::ortho(0.0f, size.x, 0.0f, size.y, -depth, depth) * glm::scale(glm::mat4(1.0f), {1, 1, -1});
    program_.use();
    program_.set("uViewProj", projection);
    program_.set("uCameraPos", glm::vec3(size * 0.5f, -depth));
    program_.set("uLightDir", lightDirection);
    program_.set("uLightColor", glm::vec3(0.62f, 0.6f, 0.57f));
    program_.set("uSky", glm::vec3(0.52f));
    program_.set("uGround", glm::vec3(0.3f));
    program_.set("uFogDensity", 0.0f);
    program_.set("uHazeBelow", 1e9f);
    program_.set("uHazeDepth", 1.0f);
    program_.set("uAdditive", 0);
    program_.set("uUnlit", 0);
    program_.set("uStriped", 0);

    if (!depthCleared_) {
        api.DepthMask(GL_TRUE);
        api.Clear(GL_DEPTH_BUFFER_BIT);
        depthCleared_ = true;
    }
    api.Enable(GL_DEPTH_TEST);
    api.Enable(GL_CULL_FACE);
    api.Disable(GL_BLEND);
    api.DepthMask(GL_TRUE);
    api.BindVertexArray(vertexArray_);
    api.DrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(range->indexCount), GL_UNSIGNED_INT,
                              reinterpret_cast<const void*>(range->firstIndex * sizeof(std::uint32_t)), 1);
    api.BindVertexArray(0);
    ++counts.drawCalls;
    counts.instances += range->models;
}

}  // namespace engine::gl
