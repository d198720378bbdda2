#include "platform/render/detail/Shaders.hpp"

#include "platform/render/detail/ShaderProgram.hpp"
#include "platform/render/detail/SkyPass.hpp"

namespace engine::gl {

const char* ShaderSources::meshVertex() {
    // Lighting and fog are worked out per vertex: on a software rasterizer the pixels are
    // what costs, and the game's shapes (flat-faced boxes, a finely cut road, round bodies)
    // look the same either way.
    return R"(
in vec3 aPosition;
in vec3 aNormal;
in vec4 aModel0;
in vec4 aModel1;
in vec4 aModel2;
in vec4 aModel3;
in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform float uFogDensity;
uniform float uHazeBelow;
uniform float uHazeDepth;
uniform int uUnlit;
uniform int uAdditive;
out vec4 vColor;
out vec3 vWorld;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vec3 color = aColor.rgb;
    if (uUnlit == 0) {
        // The cofactor matrix turns normals right under any scale, and unlike the inverse
        // transpose stays finite when a pop-in animation passes through scale 0.
        mat3 m = mat3(model);
        vec3 normal = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1])) * aNormal;
        float len = length(normal);
        vec3 n = len > 1e-6 ? normal / len : vec3(0.0, 1.0, 0.0);
        // Wrapped diffuse and a sky/ground ambient: soft, toy-like shading with no black sides.
        float diffuse = max(dot(n, uLightDir) * 0.75 + 0.25, 0.0);
        vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
        vec3 toEye = normalize(uCameraPos - world.xyz);
        float highlight = pow(max(dot(n, normalize(uLightDir + toEye)), 0.0), 24.0) * 0.22;
        color = color * (ambient + uLightColor * diffuse) + uLightColor * highlight;
    }
    float d = length(uCameraPos - world.xyz) * uFogDensity;
    float fog = clamp(1.0 - exp(-d * d), 0.0, 1.0);
    // Far under the eye, the haze: per vertex, so a tall piece fades along its length.
    fog = max(fog, smoothstep(uHazeBelow, uHazeBelow + uHazeDepth, uCameraPos.y - world.y));
    if (uAdditive == 1) {
        vColor = vec4(color * aColor.a * (1.0 - fog), 1.0);
    } else {
        // Into the sky behind it: the road's far end melts into the haze at the horizon.
        vColor = vec4(mix(color, skyAlong(world.xyz - uCameraPos), fog), aColor.a);
    }
    vWorld = world.xyz;
    gl_Position = uViewProj * world;
}
)";
}

const char* ShaderSources::meshFragment() {
    // Stripes run diagonally across every face (a sum of the three world axes), a third of a
    // metre apart, each a quarter of that wide and a seventh darker: a pattern that tells an
    // obstacle from the road whatever its colour. Only striped draws pay for it.
    return R"(
in vec4 vColor;
in vec3 vWorld;
uniform int uStriped;
out vec4 fragColor;
void main() {
    fragColor = vColor;
    if (uStriped == 1) {
        // Far off, where a stripe would be narrower than a pixel, they would only flicker.
        float k = (vWorld.x + vWorld.y + vWorld.z) * 3.0;
        if (fwidth(k) < 0.5) fragColor.rgb *= fract(k) < 0.25 ? 0.86 : 1.0;
    }
}
)";
}

// Positions arrive already in world space, so there is no model matrix.
const char* ShaderSources::effectVertex() {
    return R"(
in vec3 aPosition;
in vec2 aUv;
in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";
}

// Full strength holds up to a length of 0.6 and falls smoothly to nothing at 1; at 0.8 the mask is
// 0.5. Additive output is multiplied by alpha here, while the other branch leaves that to the
// blend function.
const char* ShaderSources::effectFragment() {
    return R"(
in vec2 vUv;
in vec4 vColor;
uniform int uAdditive;
out vec4 fragColor;
void main() {
    // Particles are discs (uv spans -1..1 both ways); ribbons only soften across (v = 0).
    float mask = 1.0 - smoothstep(0.6, 1.0, length(vUv));
    float a = vColor.a * mask;
    if (a <= 0.003) discard;
    fragColor = uAdditive == 1 ? vec4(vColor.rgb * a, 1.0) : vec4(vColor.rgb, a);
}
)";
}

bool buildMeshProgram(ShaderProgram& program, bool es, std::string& error) {
    const std::string vertex = std::string(SkyColors::glsl()) + ShaderSources::meshVertex();
    return program.build(es, vertex, ShaderSources::meshFragment(),
                         {{MeshPosition, "aPosition"}, {MeshNormal, "aNormal"}, {MeshModel0, "aModel0"},
                          {MeshModel0 + 1, "aModel1"}, {MeshModel0 + 2, "aModel2"}, {MeshModel0 + 3, "aModel3"},
                          {MeshColor, "aColor"}},
                         error);
}

}  // namespace engine::gl
