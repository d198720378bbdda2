#pragma once
// Draws every active MeshRenderer outside the UI (UiModelPass draws those in it): opaque submeshes first, grouped by mesh, submesh and
// lighting so that many objects sharing a mesh (the 64 pieces of a shattered body) go in one
// instanced draw; then see-through ones back to front, then additive glows. Lighting is one
// soft directional light over a sky/ground ambient, with fog toward the background colour.

#include <string>
#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/core/Color.hpp"
#include "platform/render/detail/FrameView.hpp"
#include "platform/render/detail/ShaderProgram.hpp"

namespace engine {
class World;
}

namespace engine::gl {

struct GpuMesh;
class MeshCache;

class MeshPass {
public:
    MeshPass() = default;
    ~MeshPass();
    MeshPass(const MeshPass&) = delete;
    MeshPass& operator=(const MeshPass&) = delete;

    /// Builds the program; false with the reason in `error`.
    [[nodiscard]] bool init(bool es, std::string& error);
    /// Draws the scene's meshes as seen in `view`; without `details`, no detail meshes
    /// (MeshRenderer::detail) and no shadows.
    void draw(World& world, const FrameView& view, MeshCache& meshes, bool details, DrawCounts& counts);

    /// The blob shadows of the last draw: one under each compact opaque object that throws a
    /// shadow (MeshRenderer::castShadows), at the bottom of its box.
    const std::vector<BlobShadow>& shadows() const { return shadows_; }
    /// Objects wider than this (metres, across the ground) throw none: a road or a floor is
    /// what shadows fall on, and a blob under a wide wall would darken the road across.
    static constexpr float shadowMaxWidth = 3.0f;

    /// How much darker a submesh drawn with its renderer's last material again is than the
    /// first (the road's sides and underside under its top's material).
    static constexpr float reusedMaterialShade = 0.62f;

private:
    enum class Blend { Opaque, Alpha, Additive };
    struct Item {
        const GpuMesh* mesh = nullptr;
        unsigned firstIndex = 0;
        unsigned indexCount = 0;
        bool unlit = false;
        bool striped = false;
        Blend blend = Blend::Opaque;
        float depth = 0.0f;
        glm::mat4 model{1.0f};
        Color color{1.0f};
    };

    void collect(World& world, const FrameView& view, MeshCache& meshes, bool details);
    void addShadow(const GpuMesh& mesh, const glm::mat4& model);
    /// How opaque an object stays near the camera (Camera::fadeNear): 1 far enough, 0 gone.
    static float fadeNear(const GpuMesh& mesh, const glm::mat4& model, const FrameView& view);
    /// Whether the sphere round the object's box lies wholly outside one of the planes of
    /// the view (frustumPlanes_): nothing of it can show.
    bool outsideView(const GpuMesh& mesh, const glm::mat4& model) const;
    void setLightUniforms(const FrameView& view) const;
    void drawRun(std::size_t first, std::size_t count, DrawCounts& counts);

    ShaderProgram program_;
    unsigned instanceBuffer_ = 0;
    std::vector<Item> items_;
    std::vector<float> instanceData_;
    std::vector<BlobShadow> shadows_;
    /// The view's six planes this frame (xyz inward normal, w offset), from its viewProjection.
    glm::vec4 frustumPlanes_[6];
};

}  // namespace engine::gl
