#pragma once
// Draws trails and particles: trail ribbons through each TrailRenderer's points, facing the
// camera, narrowing from `width` to `endWidth` and fading out with the points' age; particles
// as camera-facing soft discs in ParticleEffect::colorOf. Both are rebuilt every frame into one
// stream buffer, drawn after the meshes with depth test but no depth writes, blended or added
// as their material says.

#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Color.hpp"
#include "platform/render/detail/FrameView.hpp"
#include "platform/render/detail/ShaderProgram.hpp"

namespace engine {
class Material;
class ParticleEffect;
class TrailRenderer;
class World;
}  // namespace engine

namespace engine::gl {

class EffectsPass {
public:
    EffectsPass() = default;
    ~EffectsPass();
    EffectsPass(const EffectsPass&) = delete;
    EffectsPass& operator=(const EffectsPass&) = delete;

    /// Builds the program and buffers; false with the reason in `error`.
    [[nodiscard]] bool init(bool es, std::string& error);
    /// Draws `shadows` on the ground, then the scene's trails and particles as seen in `view`.
    void draw(World& world, const FrameView& view, const std::vector<BlobShadow>& shadows, DrawCounts& counts);
    /// How dark a blob shadow is at its centre (its alpha over black).
    static constexpr float shadowStrength = 0.32f;

    /// The colour a trail or particle material tints with: its "_TintColor" when set, else
    /// its main colour.
    static Color tintOf(const Material& material);

private:
    struct Vertex {
        glm::vec3 position;
        glm::vec2 uv;
        Color color;
    };
    void addTrail(const TrailRenderer& trail, const FrameView& view, std::vector<Vertex>& out) const;
    void addParticles(const ParticleEffect& effect, const FrameView& view, std::vector<Vertex>& out) const;
    static void addShadow(const BlobShadow& shadow, std::vector<Vertex>& out);
    void flush(const std::vector<Vertex>& vertices, bool additive, DrawCounts& counts);

    ShaderProgram program_;
    unsigned vertexArray_ = 0;
    unsigned vertexBuffer_ = 0;
    std::vector<Vertex> blended_;
    std::vector<Vertex> added_;
};

}  // namespace engine::gl
