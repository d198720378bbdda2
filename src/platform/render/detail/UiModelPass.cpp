#include "platform/render/detail/UiModelPass.hpp"

#include <algorithm>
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
constexpr std::uint64_t unusedFrames = 120;

bool isUiRect(const GameObject& object) {
    return object.getComponent<RectTransform>() != nullptr || object.getComponent<Canvas>() != nullptr;
}

bool hasMesh(const GameObject& object) {
    if (const auto* renderer = object.getComponent<MeshRenderer>(); renderer != nullptr && renderer->mesh) return true;
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        if (hasMesh(object.child(i))) return true;
    }
    return false;
}

constexpr std::size_t floatsPerVertex = 10;  // position, normal, colour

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
        const std::size_t ranges = std::max<std::size_t>(mesh.submeshes.size(), 1);
        for (std::size_t i = 0; i < ranges; ++i) {
            const Material* material = renderer->materialFor(i);
            if (material == nullptr || material->additive) continue;
            Part part{&mesh, 0, static_cast<std::uint32_t>(mesh.indices.size()), material->color()};
            if (!mesh.submeshes.empty()) {
                part.firstIndex = mesh.submeshes[i].firstIndex;
                part.indexCount = mesh.submeshes[i].indexCount;
            }
            if (i > 0 && i >= renderer->materials.size()) {
                part.color = Color(glm::vec3(part.color) * MeshPass::reusedMaterialShade, part.color.w);
            }
            if (part.indexCount > 0 && part.color.w >= 1.0f && mesh.isConsistent()) visit(part, relative);
        }
    }
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        const GameObject& child = object.child(i);
        if (child.activeSelf() && !child.isBeingDestroyed()) {
            forEachPart(child, relative * child.transform().localMatrix(), visit);
        }
    }
}

/// FNV-1a over raw bytes.
void mix(std::uint64_t& hash, const void* data, std::size_t size) {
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

bool UiModelPass::isModelRoot(const GameObject& object) {
    const GameObject* parent = object.parent();
    return parent != nullptr && !isUiRect(object) && isUiRect(*parent) && hasMesh(object);
}

std::uint64_t UiModelPass::signatureOf(const GameObject& model) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    forEachPart(model, glm::mat4(1.0f), [&](const Part& part, const glm::mat4& relative) {
        mix(hash, &part.mesh, sizeof part.mesh);
        mix(hash, &part.firstIndex, sizeof part.firstIndex);
        mix(hash, glm::value_ptr(part.color), sizeof(float) * 4);
        mix(hash, glm::value_ptr(relative), sizeof(float) * 16);
    });
    return hash;
}

void UiModelPass::bake(const GameObject& model, Bake& into) {
    into.vertices.clear();
    into.indices.clear();
    into.min = glm::vec3(0.0f);
    into.max = glm::vec3(0.0f);
    bool first = true;
    forEachPart(model, glm::mat4(1.0f), [&](const Part& part, const glm::mat4& relative) {
        const glm::mat3 normalMatrix = normalMatrixOf(relative);
        const auto base = static_cast<std::uint32_t>(into.vertices.size() / floatsPerVertex);
        for (std::size_t v = 0; v < part.mesh->positions.size(); ++v) {
            const glm::vec3 p = glm::vec3(relative * glm::vec4(part.mesh->positions[v], 1.0f));
            const glm::vec3 n = normalMatrix * part.mesh->normals[v];
            into.vertices.insert(into.vertices.end(),
                                 {p.x, p.y, p.z, n.x, n.y, n.z, part.color.x, part.color.y, part.color.z, 1.0f});
            into.min = first ? p : glm::min(into.min, p);
            into.max = first ? p : glm::max(into.max, p);
            first = false;
        }
        for (std::uint32_t i = part.firstIndex; i < part.firstIndex + part.indexCount && i < part.mesh->indices.size(); ++i) {
            into.indices.push_back(base + part.mesh->indices[i]);
        }
    });
}

void UiModelPass::add(const GameObject& model, const UIRect& itemRect, float unit, const glm::mat4& place,
                      UiPainter& painter) {
    if (!overlaps(itemRect, viewport_)) return;
    Bake& baked = baked_[&model];
    baked.lastUsed = frame_;
    const std::uint64_t signature = signatureOf(model);
    if (baked.signature != signature || baked.vertices.empty()) {
        bake(model, baked);
        baked.signature = signature;
    }
    if (baked.indices.empty()) return;

    // Canvas units about the item's centre to pixels, the pops around it, then the model's
    // own place in its item.
    const glm::vec2 centre = itemRect.center();
    const glm::mat4 canvas = place * glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(centre, 0.0f)), glm::vec3(unit));
    const glm::mat4 matrix = canvas * model.transform().localMatrix();
    // What the model may cover: its box's corners on the picture.
    UIRect bounds{glm::vec2(1e30f), glm::vec2(-1e30f)};
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 local((corner & 1) ? baked.max.x : baked.min.x, (corner & 2) ? baked.max.y : baked.min.y,
                              (corner & 4) ? baked.max.z : baked.min.z);
        const glm::vec2 p(matrix * glm::vec4(local, 1.0f));
        bounds.min = glm::min(bounds.min, p);
        bounds.max = glm::max(bounds.max, p);
    }
    placed_.push_back({painter.place(bounds), &baked, matrix});
}

void UiModelPass::drawBatch(std::size_t batch, DrawCounts& counts) {
    stream_.clear();
    streamIndices_.clear();
    int models = 0;
    for (const Placed& p : placed_) {
        if (p.batch != batch) continue;
        ++models;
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
    }
    if (streamIndices_.empty()) return;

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
    program_.set("uFogColor", glm::vec3(0.0f));
    program_.set("uFogDensity", 0.0f);
    program_.set("uAdditive", 0);
    program_.set("uUnlit", 0);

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
    api.BindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    api.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(stream_.size() * sizeof(float)), stream_.data(), GL_STREAM_DRAW);
    api.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(streamIndices_.size() * sizeof(std::uint32_t)),
                   streamIndices_.data(), GL_STREAM_DRAW);
    api.DrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(streamIndices_.size()), GL_UNSIGNED_INT, nullptr, 1);
    api.BindVertexArray(0);
    ++counts.drawCalls;
    counts.instances += models;
}

}  // namespace engine::gl
