#include "platform/render/detail/Shaders.hpp"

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
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform int uUnlit;
uniform int uAdditive;
out vec4 vColor;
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
        float spec = pow(max(dot(n, normalize(uLightDir + toEye)), 0.0), 24.0) * 0.1;
        color = color * (ambient + uLightColor * diffuse) + uLightColor * spec;
    }
    float d = length(uCameraPos - world.xyz) * uFogDensity;
    float fog = clamp(1.0 - exp(-d * d), 0.0, 1.0);
    if (uAdditive == 1) {
        vColor = vec4(color * aColor.a * (1.0 - fog), 1.0);
    } else {
        vColor = vec4(mix(color, uFogColor, fog), aColor.a);
    }
    gl_Position = uViewProj * world;
}
)";
}

const char* ShaderSources::meshFragment() {
    return R"(
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";
}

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

const char* ShaderSources::uiVertex() {
    return R"(
in vec2 aPosition;
in vec2 aLocal;
in vec2 aHalf;
in vec4 aColor;
in vec4 aShape;
in vec4 aClip;
in vec2 aArc;
uniform vec2 uViewport;
out vec2 vLocal;
out vec2 vHalf;
out vec4 vColor;
out vec4 vShape;
out vec4 vClip;
out vec2 vArc;
void main() {
    vLocal = aLocal;
    vHalf = aHalf;
    vColor = aColor;
    vShape = aShape;
    vClip = aClip;
    vArc = aArc;
    gl_Position = vec4(aPosition / uViewport * 2.0 - 1.0, 0.0, 1.0);
}
)";
}

const char* ShaderSources::uiFragment() {
    return R"(
in vec2 vLocal;
in vec2 vHalf;
in vec4 vColor;
in vec4 vShape;
in vec4 vClip;
in vec2 vArc;
uniform sampler2D uAtlas;
out vec4 fragColor;

const float PI = 3.14159265;

float sdBox(vec2 p, vec2 b, float r) {
    vec2 q = abs(p) - b + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

float sdPolygon(vec2 p, vec2 v[6], int n) {
    float d = dot(p - v[0], p - v[0]);
    float s = 1.0;
    for (int i = 0, j = n - 1; i < n; j = i, i++) {
        vec2 e = v[j] - v[i];
        vec2 w = p - v[i];
        vec2 b = w - e * clamp(dot(w, e) / dot(e, e), 0.0, 1.0);
        d = min(d, dot(b, b));
        bvec3 c = bvec3(p.y >= v[i].y, p.y < v[j].y, e.x * w.y > e.y * w.x);
        if (all(c) || all(not(c))) s = -s;
    }
    return s * sqrt(d);
}

float gem(vec2 q) {
    vec2 v[6] = vec2[6](vec2(-0.62, 0.75), vec2(0.62, 0.75), vec2(1.0, 0.22), vec2(0.0, -0.95),
                        vec2(-1.0, 0.22), vec2(-1.0, 0.22));
    return sdPolygon(q, v, 5);
}

float bolt(vec2 q) {
    vec2 v[6] = vec2[6](vec2(0.18, 1.0), vec2(-0.58, -0.12), vec2(-0.06, -0.12), vec2(-0.22, -1.0),
                        vec2(0.6, 0.16), vec2(0.08, 0.16));
    return sdPolygon(q, v, 6);
}

float playTriangle(vec2 q) {
    vec2 v[6] = vec2[6](vec2(-0.5, 0.6), vec2(0.65, 0.0), vec2(-0.5, -0.6), vec2(0.0), vec2(0.0), vec2(0.0));
    return sdPolygon(q, v, 3);
}

void main() {
    vec4 color = vColor;
#if UI_FAMILY == 1
    color.a *= texture(uAtlas, vLocal).r;
    if (color.a <= 0.002) discard;
    fragColor = color;
}
#else
    int kind = int(vShape.x + 0.5);
    float aa = 1.0 + vShape.z;
    vec2 p = vLocal;
    float unit = min(vHalf.x, vHalf.y);
    float d;
#if UI_FAMILY == 0
    if (kind == 1) {
        d = sdBox(p, vHalf, min(vShape.y, unit));
    } else if (kind == 2) {
        d = length(p) - unit;
    } else if (kind == 3) {
        float t = vShape.y;
        d = abs(length(p) - (unit - t * 0.5)) - t * 0.5;
    } else {
        d = sdBox(p, vHalf, 0.0);
    }
#elif UI_FAMILY == 2
    vec2 q = p / max(vHalf, vec2(1e-3));
    if (kind == 4) {
        d = gem(q) * unit;
        // Facets: a light crown over a darker right pavilion.
        if (q.y > 0.22) color.rgb = mix(color.rgb, vec3(1.0), 0.3);
        else if (q.x > 0.0) color.rgb *= 0.82;
    } else if (kind == 5) {
        d = bolt(q) * unit;
    } else {
        d = sdBox(p, vHalf, unit * 0.3);
        d = max(d, -playTriangle(p / unit * 1.6) * unit / 1.6);
    }
#else
    float r = length(p) / unit;
    float a = atan(p.y, p.x);
    float stripe = smoothstep(0.1, 0.45, cos(a * 12.0) * 0.5 + 0.5);
    color.a *= stripe * (1.0 - smoothstep(0.15, 1.0, r));
    d = length(p) - unit;
#endif
    float alpha = clamp(0.5 - d / aa, 0.0, 1.0);
    // Fills: a clip rect (bars) and an arc (radial fills, the faces' mouths and eyes).
    vec2 lo = p - vClip.xy;
    vec2 hi = vClip.zw - p;
    alpha *= clamp(min(min(lo.x, lo.y), min(hi.x, hi.y)) + 0.5, 0.0, 1.0);
    if (abs(vArc.y) < 2.0 * PI) {
        float rel = mod((atan(p.y, p.x) - vArc.x) * sign(vArc.y), 2.0 * PI);
        if (rel > abs(vArc.y)) alpha = 0.0;
    }
    color.a *= alpha;
    if (color.a <= 0.002) discard;
    fragColor = color;
}
#endif
)";
}

}  // namespace engine::gl
