/*
 * Draws the world's meshes with instancing. collect() turns each visible renderer into one item
 * per submesh, gathers blob shadows on the way and sorts the items. draw() copies every item's
 * matrix and colour into one instance buffer in that sorted order, then hands runs of matching
 * opaque items to drawRun(), one call per run. A run finds its instances by its first item's
 * index, so items_ must not be reordered between the copy and the draws.
 */
#include "platform/render/detail/MeshPass.hpp"

#include <algorithm>
#include <tuple>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/GameObject.hpp"
#include "platform/core/Mesh.hpp"
#include "platform/core/World.hpp"
#include "platform/graphics/Camera.hpp"
#include "platform/graphics/Material.hpp"
#include "platform/graphics/MeshRenderer.hpp"
#include "platform/render/detail/GlApi.hpp"
#include "platform/render/detail/MeshCache.hpp"
#include "platform/render/detail/Shaders.hpp"
#include "platform/render/detail/SkyPass.hpp"
#include "platform/ui/UILayout.hpp"

namespace engine::gl {

namespace {
// The copies in draw() and the byte offsets in drawRun() both rely on this layout, so the three
// have to change together.
constexpr std::size_t floatsPerInstance = 20;  // model matrix (16) + colour (4)
// Light from above, ahead and a little to the right of a camera looking down the road.
const glm::vec3 lightDirection = glm::normalize(glm::vec3(0.35f, 0.85f, -0.4f));
constexpr float fogDensity = 0.0105f;
}  // namespace

MeshPass::~MeshPass() {
    if (instanceBuffer_ != 0 && api.DeleteBuffers != nullptr) api.DeleteBuffers(1, &instanceBuffer_);
}

bool MeshPass::init(bool es, std::string& error) {
    if (!buildMeshProgram(program_, es, error)) return false;
    api.GenBuffers(1, &instanceBuffer_);
    return true;
}

// Finds the world-space box of the mesh and places a round shadow at the middle of its bottom
// face. All eight corners are transformed because a rotation can make a different one the lowest
// or the widest.
void MeshPass::addShadow(const GpuMesh& mesh, const glm::mat4& model) {
    glm::vec3 low(1e30f);
    glm::vec3 high(-1e30f);
    for (int corner = 0; corner < 8; ++corner) {
        // The three bits of corner choose max or min for x, y and z: corner 5 takes max x, min y
        // and max z.
        const glm::vec3 local((corner & 1) ? mesh.bounds.max.x : mesh.bounds.min.x,
                              (corner & 2) ? mesh.bounds.max.y : mesh.bounds.min.y,
                              (corner & 4) ? mesh.bounds.max.z : mesh.bounds.min.z);
        const glm::vec3 world(model * glm::vec4(local, 1.0f));
        low = glm::min(low, world);
        high = glm::max(high, world);
    }
    const float width = std::max(high.x - low.x, high.z - low.z);
    if (width <= 0.0f || width > shadowMaxWidth) return;
    // The radius reaches a little past half the width: a box 2 units wide gets 1.24.
    shadows_.push_back({glm::vec3(0.5f * (low.x + high.x), low.y, 0.5f * (low.z + high.z)), 0.62f * width});
}

// Returns the factor an object's alpha is multiplied by as the camera nears its origin: 1 at
// fadeNear and beyond, 0 at fadeNear / 2.3 and closer. With fadeNear 4.6 the lower limit is 2, so
// an object at distance 3.3 gets 1.3 / 2.6 = 0.5.
float MeshPass::fadeNear(const GpuMesh& mesh, const glm::mat4& model, const FrameView& view) {
    if (view.fadeNear <= 0.0f) return 1.0f;
    const float gone = view.fadeNear / 2.3f;
    const float distance = glm::length(glm::vec3(model[3]) - view.cameraPosition);
    if (distance >= view.fadeNear) return 1.0f;
    // Only compact objects: the road's centre may lie anywhere.
    const glm::vec3 size = glm::abs(glm::mat3(model) * (mesh.bounds.max - mesh.bounds.min));
    if (std::max({size.x, size.y, size.z}) > Camera::fadeNearWidth) return 1.0f;
    return std::clamp((distance - gone) / (view.fadeNear - gone), 0.0f, 1.0f);
}

// Tests a sphere around the mesh's box against the six planes left by collect(). It rejects only
// when the whole sphere lies behind one plane, so an object just outside a corner of the view may
// still be drawn.
bool MeshPass::outsideView(const GpuMesh& mesh, const glm::mat4& model) const {
    const glm::vec3 centre(model * glm::vec4(0.5f * (mesh.bounds.min + mesh.bounds.max), 1.0f));
    const glm::vec3 half = 0.5f * (mesh.bounds.max - mesh.bounds.min);
    // The largest axis scale is used so that uneven scaling does not shrink the sphere.
    const float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])), glm::length(glm::vec3(model[2]))});
    const float radius = glm::length(half) * scale;
    for (const glm::vec4& plane : frustumPlanes_) {
        if (glm::dot(glm::vec3(plane), centre) + plane.w < -radius) return true;
    }
    return false;
}

void MeshPass::collect(World& world, const FrameView& view, MeshCache& meshes, bool details) {
    items_.clear();
    shadows_.clear();
    // Planes of the view from its matrix's rows (left, right, bottom, top, near, far), made
    // unit so a distance compares with a radius.
    const glm::mat4 m = glm::transpose(view.viewProjection);
    for (int i = 0; i < 6; ++i) {
        // glm stores columns, so after the transpose m[i] is a row of the matrix. Even i adds a
        // row to the last one and odd i subtracts it: i = 0 is left (row 3 + row 0), i = 5 is far
        // (row 3 - row 2). Normals point into the view.
        const glm::vec4 plane = m[3] + (i % 2 == 0 ? 1.0f : -1.0f) * m[i / 2];
        // The lower bound keeps a plane with a zero normal from dividing by zero.
        frustumPlanes_[i] = plane / std::max(glm::length(glm::vec3(plane)), 1e-12f);
    }
    for (MeshRenderer* renderer : world.findObjectsOfType<MeshRenderer>()) {
        if (!renderer->isActiveAndEnabled() || !renderer->mesh || renderer->materials.empty()) continue;
        if (renderer->detail && !details) continue;
        // Models in the UI are drawn with it, in canvas space.
        if (UILayout::rootCanvas(renderer->gameObject()) != nullptr) continue;
        const GpuMesh* gpu = meshes.get(renderer->mesh);
        if (gpu == nullptr) continue;
        const Mesh& mesh = *renderer->mesh;
        const glm::mat4 model = renderer->transform().localToWorld();
        const float depth = glm::dot(glm::vec3(model[3]) - view.cameraPosition, view.cameraForward);
        const float nearness = fadeNear(*gpu, model, view);
        if (nearness <= 0.0f) continue;
        const Material* first = renderer->material();
        // Only solid, lit objects that are not fading cast a blob; otherwise a full-strength
        // shadow would stay under something half gone.
        if (details && nearness >= 1.0f && renderer->castShadows && first != nullptr && !first->unlit && !first->additive && first->color().w >= 1.0f) {
            addShadow(*gpu, model);
        }
        // Its shadow may fall in view; the object itself may be behind the camera or aside.
        if (outsideView(*gpu, model)) continue;
        // A mesh without submeshes is one range over all its indices.
        const std::size_t ranges = std::max<std::size_t>(mesh.submeshes.size(), 1);
        for (std::size_t i = 0; i < ranges; ++i) {
            const Material* material = renderer->materialFor(i);
            if (material == nullptr) continue;
            Item item;
            item.mesh = gpu;
            if (!mesh.submeshes.empty()) {
                item.firstIndex = mesh.submeshes[i].firstIndex;
                item.indexCount = mesh.submeshes[i].indexCount;
            } else {
                item.indexCount = gpu->indexCount;
            }
            if (item.indexCount == 0) continue;
            item.color = material->color();
            // Submeshes beyond the material list are shaded differently: with two materials,
            // submeshes 0 and 1 keep their colour while 2 and up have theirs scaled. Alpha is
            // untouched.
            if (i > 0 && i >= renderer->materials.size()) {
                item.color = Color(glm::vec3(item.color) * reusedMaterialShade, item.color.w);
            }
            // The fade has to be applied before the blend mode is chosen: an opaque material at
            // nearness 0.5 gets alpha 0.5 and so is drawn as Alpha.
            item.color.w *= nearness;
            if (item.color.w <= 0.0f) continue;
            item.unlit = material->unlit;
            item.striped = material->striped;
            item.blend = material->additive ? Blend::Additive : item.color.w < 1.0f ? Blend::Alpha : Blend::Opaque;
            item.depth = depth;
            item.model = model;
            items_.push_back(item);
        }
    }
    // Opaque runs share mesh, range and lighting; see-through items far to near; glows last.
    std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (a.blend != b.blend) return a.blend < b.blend;
        if (a.blend != Blend::Opaque) return a.depth > b.depth;
        return std::tie(a.mesh, a.firstIndex, a.unlit, a.striped) < std::tie(b.mesh, b.firstIndex, b.unlit, b.striped);
    });
}

void MeshPass::setLightUniforms(const FrameView& view) const {
    program_.set("uViewProj", view.viewProjection);
    program_.set("uCameraPos", view.cameraPosition);
    program_.set("uLightDir", lightDirection);
    program_.set("uLightColor", glm::vec3(0.6f, 0.58f, 0.55f));
    // The sky's ambient leans toward the background so objects sit in the same air as it.
    const glm::vec3 background(view.background);
    program_.set("uSky", glm::mix(glm::vec3(0.48f), background, 0.15f));
    program_.set("uGround", glm::mix(glm::vec3(0.26f), background, 0.25f));
    SkyColors::from(view.background).setOn(program_);
    program_.set("uFogDensity", fogDensity);
    // Past 1e9 m no vertex is ever that far under the eye: no haze.
    program_.set("uHazeBelow", view.hazeBelow > 0.0f ? view.hazeBelow : 1e9f);
    program_.set("uHazeDepth", Camera::hazeDepth);
}

// Draws count instances starting at items_[first], taking mesh, index range and flags from that
// first item alone, so the others must match it.
void MeshPass::drawRun(std::size_t first, std::size_t count, DrawCounts& counts) {
    const Item& item = items_[first];
    api.BindVertexArray(item.mesh->vertexArray);
    api.BindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const GLsizei stride = floatsPerInstance * sizeof(float);
    const std::size_t base = first * floatsPerInstance * sizeof(float);
    for (unsigned c = 0; c < 5; ++c) {
        const unsigned location = c < 4 ? MeshModel0 + c : MeshColor;
        // ES 3.0 has no base-instance draw, so the pointers are moved to the run's start instead.
        // For first = 3 the matrix begins at byte 240 and the colour at 304.
        api.VertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(base + c * 16));
    }
    program_.set("uUnlit", item.unlit ? 1 : 0);
    program_.set("uStriped", item.striped ? 1 : 0);
    api.DrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(item.indexCount), GL_UNSIGNED_INT,
                              reinterpret_cast<const void*>(std::size_t{item.firstIndex} * sizeof(std::uint32_t)),
                              static_cast<GLsizei>(count));
    ++counts.drawCalls;
    counts.instances += static_cast<int>(count);
}

void MeshPass::draw(World& world, const FrameView& view, MeshCache& meshes, bool details, DrawCounts& counts) {
    collect(world, view, meshes, details);
    // The shadows are already gathered by now, since collect() adds them before the view test.
    if (items_.empty()) return;
    instanceData_.resize(items_.size() * floatsPerInstance);
    for (std::size_t i = 0; i < items_.size(); ++i) {
        float* out = instanceData_.data() + i * floatsPerInstance;
        std::copy_n(glm::value_ptr(items_[i].model), 16, out);
        std::copy_n(glm::value_ptr(items_[i].color), 4, out + 16);
    }
    api.BindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // A fresh store each frame: the driver need not wait for last frame's draws.
    api.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData_.size() * sizeof(float)),
                   instanceData_.data(), GL_STREAM_DRAW);

    program_.use();
    setLightUniforms(view);
    api.Enable(GL_DEPTH_TEST);
    api.Enable(GL_CULL_FACE);
    for (std::size_t i = 0; i < items_.size();) {
        const Item& a = items_[i];
        std::size_t n = 1;
        if (a.blend == Blend::Opaque) {
            // Only opaque items are merged; see-through ones go one at a time to keep their sorted
            // order. Opaque items A, A, B followed by a blended A give runs of 2, 1 and 1.
            while (i + n < items_.size() && items_[i + n].blend == Blend::Opaque && items_[i + n].mesh == a.mesh &&
                   items_[i + n].firstIndex == a.firstIndex && items_[i + n].unlit == a.unlit &&
                   items_[i + n].striped == a.striped) {
                ++n;
            }
            api.Disable(GL_BLEND);
            api.DepthMask(GL_TRUE);
            program_.set("uAdditive", 0);
        } else {
            api.Enable(GL_BLEND);
            api.DepthMask(GL_FALSE);
            const bool additive = a.blend == Blend::Additive;
            if (additive) {
                api.BlendFunc(GL_ONE, GL_ONE);
            } else {
                api.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            }
            program_.set("uAdditive", additive ? 1 : 0);
        }
        drawRun(i, n, counts);
        i += n;
    }
    // The last item may have been see-through, so depth writes and blending are put back for
    // whatever draws or clears next.
    api.DepthMask(GL_TRUE);
    api.Disable(GL_BLEND);
    api.BindVertexArray(0);
}

}  // namespace engine::gl
