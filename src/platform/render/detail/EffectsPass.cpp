/*
 * Builds shadows, trails and particles as plain triangles on the CPU and draws them in at most two
 * calls per frame. draw() sorts the vertices into two lists, alpha-blended and additive, and
 * flush() sends each through the same vertex buffer. The lists are members that are cleared and
 * refilled, so their memory is reused between frames. init() has to succeed before draw(), because
 * it makes the buffer and records the vertex layout in the vertex array.
 */
#include "platform/render/detail/EffectsPass.hpp"

#include <algorithm>
#include <cstddef>

#include <glm/geometric.hpp>

#include "platform/core/World.hpp"
#include "platform/effects/ParticleEffect.hpp"
#include "platform/effects/TrailRenderer.hpp"
#include "platform/graphics/Material.hpp"
#include "platform/render/detail/GlApi.hpp"
#include "platform/render/detail/Shaders.hpp"
#include "platform/ui/UILayout.hpp"

namespace engine::gl {

EffectsPass::~EffectsPass() {
    // The GL pointers are null until load() has run, and then there is nothing to delete. The ids
    // stay 0 when init() stopped early.
    if (api.DeleteBuffers == nullptr) return;
    if (vertexBuffer_ != 0) api.DeleteBuffers(1, &vertexBuffer_);
    if (vertexArray_ != 0) api.DeleteVertexArrays(1, &vertexArray_);
}

bool EffectsPass::init(bool es, std::string& error) {
    if (!program_.build(es, ShaderSources::effectVertex(), ShaderSources::effectFragment(),
                        {{EffectPosition, "aPosition"}, {EffectUv, "aUv"}, {EffectColor, "aColor"}}, error)) {
        return false;
    }
    api.GenVertexArrays(1, &vertexArray_);
    api.BindVertexArray(vertexArray_);
    api.GenBuffers(1, &vertexBuffer_);
    api.BindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    const GLsizei stride = sizeof(Vertex);
    api.EnableVertexAttribArray(EffectPosition);
    // This call also records the buffer bound to GL_ARRAY_BUFFER, so the bind has to come before
    // the pointers are set.
    api.VertexAttribPointer(EffectPosition, 3, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(offsetof(Vertex, position)));
    api.EnableVertexAttribArray(EffectUv);
    api.VertexAttribPointer(EffectUv, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    api.EnableVertexAttribArray(EffectColor);
    api.VertexAttribPointer(EffectColor, 4, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(offsetof(Vertex, color)));
    api.BindVertexArray(0);
    return true;
}

Color EffectsPass::tintOf(const Material& material) {
    return material.hasColor("_TintColor") ? material.color("_TintColor") : material.color();
}

// Gives each point a left and a right vertex and joins neighbouring pairs with two triangles.
// Three points make 6 strip vertices, which become 4 triangles or 12 output vertices. Fewer than
// two points have no direction, so they draw nothing.
void EffectsPass::addTrail(const TrailRenderer& trail, const FrameView& view, std::vector<Vertex>& out) const {
    const auto& points = trail.points();
    if (points.size() < 2) return;
    const Color tint = tintOf(*trail.material);
    // A trail time of 0 or less would break the division by life below, so 1 stands in for it.
    const float life = trail.time > 0.0f ? trail.time : 1.0f;
    std::vector<Vertex> strip;
    strip.reserve(points.size() * 2);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const glm::vec3 p = points[i].position;
        // The direction runs from the previous point to the next. At either end the missing
        // neighbour is replaced by the point itself.
        const glm::vec3 along = points[std::min(i + 1, points.size() - 1)].position - points[i == 0 ? 0 : i - 1].position;
        // Across the ribbon, in the plane facing the camera; a ribbon seen end-on uses the
        // picture's x so it never folds to nothing.
        glm::vec3 side = glm::cross(along, view.cameraPosition - p);
        const float length = glm::length(side);
        side = length > 1e-6f ? side / length : view.cameraRight;
        const float age = std::clamp(trail.ageOf(points[i]) / life, 0.0f, 1.0f);
        // With width 1, endWidth 0 and age 0.25, half becomes 0.375 and the alpha keeps 0.75 of
        // the tint's.
        const float half = 0.5f * (trail.width + (trail.endWidth - trail.width) * age);
        const Color c(glm::vec3(tint), tint.w * (1.0f - age));
        strip.push_back({p - side * half, {-1.0f, 0.0f}, c});
        strip.push_back({p + side * half, {1.0f, 0.0f}, c});
    }
    for (std::size_t i = 0; i + 3 < strip.size(); i += 2) {
        out.insert(out.end(), {strip[i], strip[i + 1], strip[i + 2], strip[i + 1], strip[i + 3], strip[i + 2]});
    }
}

// Makes one camera-facing square of two triangles per particle, with uv running from -1 to 1
// around its centre. Fully transparent particles are skipped before any vertex is made.
void EffectsPass::addParticles(const ParticleEffect& effect, const FrameView& view, std::vector<Vertex>& out) const {
    const Color tint = tintOf(*effect.material);
    for (const Particle& particle : effect.particles()) {
        const Color c = effect.colorOf(particle) * tint;
        if (c.w <= 0.0f) continue;
        const glm::vec3 r = view.cameraRight * (particle.size * 0.5f);
        const glm::vec3 u = view.cameraUp * (particle.size * 0.5f);
        const glm::vec3 p = particle.position;
        const Vertex a{p - r - u, {-1, -1}, c};
        const Vertex b{p + r - u, {1, -1}, c};
        const Vertex d{p + r + u, {1, 1}, c};
        const Vertex e{p - r + u, {-1, 1}, c};
        out.insert(out.end(), {a, b, d, a, d, e});
    }
}

void EffectsPass::addShadow(const BlobShadow& shadow, std::vector<Vertex>& out) {
    // Flat on the ground, a hair above it so the surface under it doesn't hide it; a soft
    // disc by the same mask as a particle.
    const Color c(0.0f, 0.0f, 0.0f, shadowStrength);
    const glm::vec3 p = shadow.centre + glm::vec3(0.0f, 0.02f, 0.0f);
    const glm::vec3 x(shadow.radius, 0.0f, 0.0f);
    const glm::vec3 z(0.0f, 0.0f, shadow.radius);
    const Vertex a{p - x - z, {-1, -1}, c};
    const Vertex b{p + x - z, {1, -1}, c};
    const Vertex d{p + x + z, {1, 1}, c};
    const Vertex e{p - x + z, {-1, 1}, c};
    out.insert(out.end(), {a, b, d, a, d, e});
}

void EffectsPass::flush(const std::vector<Vertex>& vertices, bool additive, DrawCounts& counts) {
    if (vertices.empty()) return;
    // BufferData replaces the whole store, so the second flush of a frame cannot disturb what the
    // first one drew. It writes to whichever array buffer is bound, which draw() has to arrange
    // beforehand.
    api.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                   GL_STREAM_DRAW);
    if (additive) {
        // Source and destination are simply summed here; alpha takes no part in this blend, unlike
        // in the other branch.
        api.BlendFunc(GL_ONE, GL_ONE);
    } else {
        api.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    program_.set("uAdditive", additive ? 1 : 0);
    api.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    ++counts.drawCalls;
}

void EffectsPass::draw(World& world, const FrameView& view, const std::vector<BlobShadow>& shadows, DrawCounts& counts) {
    blended_.clear();
    added_.clear();
    // Shadows first: trails and particles lie over them.
    for (const BlobShadow& shadow : shadows) addShadow(shadow, blended_);
    for (TrailRenderer* trail : world.findObjectsOfType<TrailRenderer>()) {
        // A model shown in the UI keeps its trail component, but has no road to leave it on.
        if (!trail->isActiveAndEnabled() || !trail->material || UILayout::rootCanvas(trail->gameObject()) != nullptr) continue;
        addTrail(*trail, view, trail->material->additive ? added_ : blended_);
        ++counts.trails;
    }
    for (ParticleEffect* effect : world.findObjectsOfType<ParticleEffect>()) {
        if (!effect->isActiveAndEnabled() || !effect->material || UILayout::rootCanvas(effect->gameObject()) != nullptr) continue;
        addParticles(*effect, view, effect->material->additive ? added_ : blended_);
        counts.particles += static_cast<int>(effect->particles().size());
    }
    if (blended_.empty() && added_.empty()) return;
    program_.use();
    program_.set("uViewProj", view.viewProjection);
    api.BindVertexArray(vertexArray_);
    api.BindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    api.Enable(GL_DEPTH_TEST);
    // Ribbons twist toward the camera; either face may show.
    api.Disable(GL_CULL_FACE);
    // These shapes are tested against the depth of what is already drawn but leave none of their
    // own, so they do not cut holes in each other. Writes are turned on again below because
    // glClear obeys this mask for depth.
    api.DepthMask(GL_FALSE);
    api.Enable(GL_BLEND);
    flush(blended_, false, counts);
    flush(added_, true, counts);
    api.DepthMask(GL_TRUE);
    api.Disable(GL_BLEND);
    api.BindVertexArray(0);
}

}  // namespace engine::gl
