#pragma once
// The sky behind the scene: a gradient from the camera's background colour alone (no stored
// data), deeper overhead, a light haze at the horizon, the background itself on the ground
// towards the viewer. It is drawn first, over the whole picture, and the mesh pass fogs
// toward the same colours (SkyColors::glsl), so the far end of the road melts into the sky behind it.

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/render/detail/FrameView.hpp"
#include "platform/render/detail/ShaderProgram.hpp"
#include "platform/render/detail/StreamUpload.hpp"

namespace engine::gl {

class ShaderProgram;

/// The sky's three colours for a background.
struct SkyColors {
    glm::vec3 zenith{0.0f};
    glm::vec3 horizon{0.0f};
    glm::vec3 ground{0.0f};

    static SkyColors from(Color background);
    /// The sky's colour seen along `direction` (world space), as the shaders work it out.
    glm::vec3 along(glm::vec3 direction) const;
    /// GLSL of `vec3 skyAlong(vec3 direction)` on the uniforms uSkyZenith, uSkyHorizon,
    /// uSkyGround.
    static const char* glsl();
    /// Sets those uniforms on `program` (in use).
    void setOn(const ShaderProgram& program) const;
};

class SkyPass {
public:
    SkyPass() = default;
    ~SkyPass();
    SkyPass(const SkyPass&) = delete;
    SkyPass& operator=(const SkyPass&) = delete;

    [[nodiscard]] bool init(bool es, std::string& error);
    /// Fills the picture with the sky seen from `view`.
    void draw(const FrameView& view, DrawCounts& counts);

private:
    struct Vertex {
        float x = 0.0f;
        float y = 0.0f;
        glm::vec3 color{0.0f};
    };
    /// The grid's triangles for `view`, without the rows that are all ground.
    void build(const FrameView& view);

    ShaderProgram program_;
    unsigned vertexArray_ = 0;
    unsigned vertexBuffer_ = 0;
    StreamUpload upload_;
    std::vector<Vertex> vertices_;
};

}  // namespace engine::gl
