#include "platform/render/detail/SkyPass.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "platform/render/detail/GlApi.hpp"

namespace engine::gl {

namespace {

/// How far the haze at the horizon leans to white, and the sky overhead to the background's
/// deeper shade.
constexpr float haze = 0.24f;
constexpr float depth = 0.8f;

// The sky's elevations: the haze gives way to the zenith's colour by half way up (sine of the
// elevation), and to the ground's by a quarter of the way down.
const char* const skyFunction = R"(
uniform vec3 uSkyZenith;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyGround;
vec3 skyAlong(vec3 direction) {
    float e = direction.y / max(length(direction), 1e-6);
    return e >= 0.0 ? mix(uSkyHorizon, uSkyZenith, smoothstep(0.0, 0.5, e))
                    : mix(uSkyHorizon, uSkyGround, smoothstep(0.0, 0.25, -e));
}
)";

// A grid over the picture, each corner coloured on the CPU by the same sky function: on a
// software rasterizer a pixel that only takes its interpolated colour costs least, and rows
// that are all ground, the background the picture was cleared to, are not drawn at all.
const char* const vertexSource = R"(
in vec2 aPosition;
in vec3 aColor;
out vec3 vColor;
void main() {
    vColor = aColor;
    gl_Position = vec4(aPosition, 1.0, 1.0);
}
)";

const char* const fragmentSource = R"(
in vec3 vColor;
out vec4 fragColor;
void main() {
    fragColor = vec4(vColor, 1.0);
}
)";

constexpr int columns = 6;
constexpr float groundFrom = 0.25f;
constexpr int rows = 24;

glm::vec3 smoothstep01(float edge, float x) {
    const float t = std::clamp(x / edge, 0.0f, 1.0f);
    return glm::vec3(t * t * (3.0f - 2.0f * t));
}

}  // namespace

SkyColors SkyColors::from(Color background) {
    const glm::vec3 b(background);
    return {b * depth, glm::mix(b, glm::vec3(1.0f), haze), b};
}

glm::vec3 SkyColors::along(glm::vec3 direction) const {
    const float e = direction.y / std::max(glm::length(direction), 1e-6f);
    return e >= 0.0f ? glm::mix(horizon, zenith, smoothstep01(0.5f, e)) : glm::mix(horizon, ground, smoothstep01(groundFrom, -e));
}

const char* SkyColors::glsl() { return skyFunction; }

void SkyColors::setOn(const ShaderProgram& program) const {
    program.set("uSkyZenith", zenith);
    program.set("uSkyHorizon", horizon);
    program.set("uSkyGround", ground);
}

SkyPass::~SkyPass() {
    if (api.DeleteBuffers == nullptr) return;
    if (vertexBuffer_ != 0) api.DeleteBuffers(1, &vertexBuffer_);
    if (vertexArray_ != 0) api.DeleteVertexArrays(1, &vertexArray_);
}

bool SkyPass::init(bool es, std::string& error) {
    if (!program_.build(es, vertexSource, fragmentSource, {{0, "aPosition"}, {1, "aColor"}}, error)) return false;
    api.GenVertexArrays(1, &vertexArray_);
    api.BindVertexArray(vertexArray_);
    api.GenBuffers(1, &vertexBuffer_);
    api.BindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    api.EnableVertexAttribArray(0);
    api.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, x)));
    api.EnableVertexAttribArray(1);
    api.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, color)));
    api.BindVertexArray(0);
    return true;
}

void SkyPass::build(const FrameView& view) {
    const SkyColors sky = SkyColors::from(view.background);
    // Each grid corner's colour, and whether it is plain ground.
    std::array<std::array<Vertex, columns + 1>, rows + 1> corners{};
    std::array<bool, rows + 1> groundRow{};
    for (int r = 0; r <= rows; ++r) {
        const float y = -1.0f + 2.0f * static_cast<float>(r) / rows;
        groundRow[static_cast<std::size_t>(r)] = true;
        for (int c = 0; c <= columns; ++c) {
            const float x = -1.0f + 2.0f * static_cast<float>(c) / columns;
            const glm::vec3 direction = view.cameraForward + x * view.tanHalfFov.x * view.cameraRight +
                                        y * view.tanHalfFov.y * view.cameraUp;
            const glm::vec3 colour = sky.along(direction);
            corners[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = {x, y, colour};
            // Past a quarter of the way down the sky is the ground colour itself.
            if (direction.y > -groundFrom * glm::length(direction)) groundRow[static_cast<std::size_t>(r)] = false;
        }
    }
    vertices_.clear();
    for (std::size_t r = 0; r < static_cast<std::size_t>(rows); ++r) {
        if (groundRow[r] && groundRow[r + 1]) continue;
        for (std::size_t c = 0; c < static_cast<std::size_t>(columns); ++c) {
            const Vertex& a = corners[r][c];
            const Vertex& b = corners[r][c + 1];
            const Vertex& d = corners[r + 1][c + 1];
            const Vertex& e = corners[r + 1][c];
            vertices_.insert(vertices_.end(), {a, b, d, a, d, e});
        }
    }
}

void SkyPass::draw(const FrameView& view, DrawCounts& counts) {
    build(view);
    if (vertices_.empty()) return;
    program_.use();
    api.BindVertexArray(vertexArray_);
    api.BindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    upload_.write(GL_ARRAY_BUFFER, vertices_.data(), vertices_.size() * sizeof(Vertex));
    api.Disable(GL_DEPTH_TEST);
    api.Disable(GL_CULL_FACE);
    api.Disable(GL_BLEND);
    api.DepthMask(GL_FALSE);
    api.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    api.BindVertexArray(0);
    api.DepthMask(GL_TRUE);
    ++counts.drawCalls;
}

}  // namespace engine::gl
