#include "platform/render/detail/SkyPass.hpp"

#include <algorithm>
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

// One triangle over the whole picture; each corner carries the world direction through it,
// which is linear across the picture, so it interpolates exactly.
const char* const vertexSource = R"(
uniform vec3 uForward;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec2 uTan;
out vec3 vDirection;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vDirection = uForward + p.x * uTan.x * uRight + p.y * uTan.y * uUp;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// A gentle gradient in 8 bits bands: a dither of under one step hides it.
const char* const fragmentSource = R"(
in vec3 vDirection;
out vec4 fragColor;
void main() {
    vec3 c = skyAlong(vDirection);
    float n = fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715))));
    fragColor = vec4(c + (n - 0.5) / 255.0, 1.0);
}
)";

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
    return e >= 0.0f ? glm::mix(horizon, zenith, smoothstep01(0.5f, e)) : glm::mix(horizon, ground, smoothstep01(0.25f, -e));
}

const char* SkyColors::glsl() { return skyFunction; }

void SkyColors::setOn(const ShaderProgram& program) const {
    program.set("uSkyZenith", zenith);
    program.set("uSkyHorizon", horizon);
    program.set("uSkyGround", ground);
}

SkyPass::~SkyPass() {
    if (vertexArray_ != 0 && api.DeleteVertexArrays != nullptr) api.DeleteVertexArrays(1, &vertexArray_);
}

bool SkyPass::init(bool es, std::string& error) {
    if (!program_.build(es, vertexSource, std::string(skyFunction) + fragmentSource, {}, error)) return false;
    // A core context draws nothing without a vertex array, even one without attributes.
    api.GenVertexArrays(1, &vertexArray_);
    return true;
}

void SkyPass::draw(const FrameView& view, DrawCounts& counts) {
    program_.use();
    program_.set("uForward", view.cameraForward);
    program_.set("uRight", view.cameraRight);
    program_.set("uUp", view.cameraUp);
    program_.set("uTan", view.tanHalfFov);
    SkyColors::from(view.background).setOn(program_);
    api.Disable(GL_DEPTH_TEST);
    api.Disable(GL_CULL_FACE);
    api.Disable(GL_BLEND);
    api.DepthMask(GL_FALSE);
    api.BindVertexArray(vertexArray_);
    api.DrawArrays(GL_TRIANGLES, 0, 3);
    api.BindVertexArray(0);
    api.DepthMask(GL_TRUE);
    ++counts.drawCalls;
}

}  // namespace engine::gl
