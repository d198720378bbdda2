/*
 * Draws 3D models inside the UI, each with one indexed draw from a cached mesh. draw hashes the
 * model's solid parts, has bake rebuild the mesh when the hash differs from the stored one, and
 * then projects canvas pixels onto the picture. forEachPart picks the parts for both the hash and
 * the bake, so the two see the same selection. init must succeed before draw, and beginFrame
 * belongs at the start of every frame: it advances the counter that ages the bakes and re-arms the
 * single depth clear the frame's models share.
 */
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
    for (auto& [model, bake] : baked_) release(bake);
    if (instanceBuffer_ != 0) api.DeleteBuffers(1, &instanceBuffer_);
}

bool UiModelPass::init(bool es, std::string& error) {
    if (!buildMeshProgram(program_, es, error)) return false;
    api.GenBuffers(1, &instanceBuffer_);
    return true;
}

void UiModelPass::beginFrame() {
    depthCleared_ = false;
    ++frame_;
    for (auto it = baked_.begin(); it != baked_.end();) {
        if (frame_ - it->second.lastUsed > unusedFrames) {
            release(it->second);
            // erase returns the next entry, so the iterator is advanced by hand only in the other
            // branch.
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

void UiModelPass::bake(const GameObject& model, Bake& into) {
    std::vector<float> vertices;  // position, normal, colour
    std::vector<std::uint32_t> indices;
    forEachPart(model, glm::mat4(1.0f), [&](const Part& part, const glm::mat4& relative) {
        const glm::mat3 m(relative);
        // The cofactor matrix turns normals right under any scale (see the mesh shader).
        const glm::mat3 normalMatrix(glm::cross(m[1], m[2]), glm::cross(m[2], m[0]), glm::cross(m[0], m[1]));
        // Ten floats make a vertex: after a part of 24 vertices the list holds 240 floats, and the
        // next part's indices are shifted by 24.
        const auto base = static_cast<std::uint32_t>(vertices.size() / 10);
        // Each part copies all the mesh's vertices, even if it draws only one submesh, because the
        // colour is stored per vertex. A mesh with three solid submeshes is therefore stored three
        // times.
        for (std::size_t v = 0; v < part.mesh->positions.size(); ++v) {
            const glm::vec3 p = glm::vec3(relative * glm::vec4(part.mesh->positions[v], 1.0f));
            const glm::vec3 n = normalMatrix * part.mesh->normals[v];
            vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, part.color.x, part.color.y, part.color.z, 1.0f});
        }
        // The second bound stops a range that reaches past the end of the mesh's index list.
        for (std::uint32_t i = part.firstIndex; i < part.firstIndex + part.indexCount && i < part.mesh->indices.size(); ++i) {
            indices.push_back(base + part.mesh->indices[i]);
        }
    });
    // A later bake of the same model reuses these objects and only replaces their contents.
    if (into.vertexArray == 0) {
        api.GenVertexArrays(1, &into.vertexArray);
        api.GenBuffers(1, &into.vertexBuffer);
        api.GenBuffers(1, &into.indexBuffer);
    }
    // The vertex array records the attribute setup and the index buffer binding that follow, so it
    // has to be bound first.
    api.BindVertexArray(into.vertexArray);
    api.BindBuffer(GL_ARRAY_BUFFER, into.vertexBuffer);
    api.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(), GL_STATIC_DRAW);
    const GLsizei stride = 10 * sizeof(float);
    api.EnableVertexAttribArray(MeshPosition);
    api.VertexAttribPointer(MeshPosition, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    api.EnableVertexAttribArray(MeshNormal);
    api.VertexAttribPointer(MeshNormal, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    // The colour comes with each vertex here; the model matrix once per draw.
    api.EnableVertexAttribArray(MeshColor);
    api.VertexAttribDivisor(MeshColor, 0);
    api.VertexAttribPointer(MeshColor, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(6 * sizeof(float)));
    // VertexAttribPointer remembers the buffer bound at the time of the call, so the switch must
    // come after the per-vertex attributes and before the matrix.
    api.BindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // A mat4 attribute takes one location per column, here 2 to 5, just before MeshColor at 6.
    // Divisor 1 keeps the columns fixed for a whole instance.
    for (unsigned c = 0; c < 4; ++c) {
        api.EnableVertexAttribArray(MeshModel0 + c);
        api.VertexAttribDivisor(MeshModel0 + c, 1);
        api.VertexAttribPointer(MeshModel0 + c, 4, GL_FLOAT, GL_FALSE, 16 * sizeof(float),
                                reinterpret_cast<const void*>(std::size_t{c} * 4 * sizeof(float)));
    }
    api.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, into.indexBuffer);
    api.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                   indices.data(), GL_STATIC_DRAW);
    api.BindVertexArray(0);
    into.indexCount = static_cast<unsigned>(indices.size());
}

// Resetting to an empty Bake makes a second call do nothing, and makes draw bake again should the
// entry be used.
void UiModelPass::release(Bake& bake) {
    if (bake.vertexArray == 0) return;
    api.DeleteBuffers(1, &bake.vertexBuffer);
    api.DeleteBuffers(1, &bake.indexBuffer);
    api.DeleteVertexArrays(1, &bake.vertexArray);
    bake = Bake{};
}

void UiModelPass::draw(const GameObject& model, const UIRect& itemRect, float unit, const glm::mat4& place,
                       glm::ivec2 viewport, DrawCounts& counts) {
    // The test uses the item's rect, not the model's extent. Returning before lastUsed is set lets
    // the bake of a model out of view grow old and be released.
    if (!overlaps(itemRect, viewport)) return;
    // The first draw of a model creates an empty entry. Entries are keyed by address; should
    // another object come to live there, the signature decides whether the mesh still fits.
    Bake& baked = baked_[&model];
    baked.lastUsed = frame_;
    const std::uint64_t signature = signatureOf(model);
    if (baked.vertexArray == 0 || baked.signature != signature) {
        bake(model, baked);
        baked.signature = signature;
    }
    // A model with no solid parts keeps its empty bake, so it is hashed each frame but not
    // rebuilt.
    if (baked.indexCount == 0) return;

    // Canvas units about the item's centre to pixels, the pops around it, then the model's
    // own place in its item.
    const glm::vec2 centre = itemRect.center();
    // Applied from right to left: with unit 2 and the centre at (300, 200), a model at local (10,
    // 0) lands on pixel (320, 200) before place moves it.
    const glm::mat4 canvas = place * glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(centre, 0.0f)), glm::vec3(unit));
    const glm::mat4 matrix = canvas * model.transform().localMatrix();
    const glm::vec2 size(viewport);
    // Pixels to the picture, canvas +z going into it; depth spans far more than any model is deep.
    const float depth = 10.0f * std::max(size.x, size.y);
    // ortho looks along -z, so z is flipped to make a larger canvas z lie farther away. On a 1920
    // by 1080 picture depth reaches 19200 either way.
    const glm::mat4 projection = glm::ortho(0.0f, size.x, 0.0f, size.y, -depth, depth) * glm::scale(glm::mat4(1.0f), {1, 1, -1});
    program_.use();
    program_.set("uViewProj", projection);
    program_.set("uCameraPos", glm::vec3(centre, -depth));
    program_.set("uLightDir", lightDirection);
    program_.set("uLightColor", glm::vec3(0.62f, 0.6f, 0.57f));
    program_.set("uSky", glm::vec3(0.52f));
    program_.set("uGround", glm::vec3(0.3f));
    program_.set("uFogColor", glm::vec3(0.0f));
    program_.set("uFogDensity", 0.0f);
    program_.set("uAdditive", 0);
    program_.set("uUnlit", 0);

    if (!depthCleared_) {
        // Clear respects the depth mask, so writing must be on or the old depth would stay.
        // Clearing here rather than in beginFrame spares frames that draw no model.
        api.DepthMask(GL_TRUE);
        api.Clear(GL_DEPTH_BUFFER_BIT);
        depthCleared_ = true;
    }
    // Depth testing and culling stay on after this call; UiPainter::flush switches both off for
    // itself. Quads still waiting in the painter would land over the model, so those meant to lie
    // under it must be flushed earlier.
    api.Enable(GL_DEPTH_TEST);
    api.Enable(GL_CULL_FACE);
    api.Disable(GL_BLEND);
    api.DepthMask(GL_TRUE);
    api.BindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // Every bake's vertex array reads its matrix from this one buffer, so it is refilled before
    // each draw.
    api.BufferData(GL_ARRAY_BUFFER, 16 * sizeof(float), glm::value_ptr(matrix), GL_STREAM_DRAW);
    api.BindVertexArray(baked.vertexArray);
    api.DrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(baked.indexCount), GL_UNSIGNED_INT, nullptr, 1);
    api.BindVertexArray(0);
    ++counts.drawCalls;
    ++counts.instances;
}

}  // namespace engine::gl
