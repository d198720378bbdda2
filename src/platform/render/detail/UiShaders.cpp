// The UI's shaders. Every UI quad is one shape cut out by a signed distance in pixels, so
// edges stay smooth at any size: the distance is turned into coverage over one pixel (plus
// the style's softness). Shapes are worked out in units of the quad's shorter half side
// (q = p / unit), which keeps icons square inside any rect.

#include "platform/render/detail/Shaders.hpp"

namespace engine::gl {

// Maps a quad corner from picture pixels to clip space and hands the rest on untouched. Dividing
// by uViewport and stretching 0..1 to -1..1 puts pixel (0, 0) at (-1, -1), the bottom left, so y
// grows upwards: in an 800 by 600 viewport (400, 300) lands at (0, 0) and (800, 0) at (1, -1). w
// stays 1, so the outputs run linearly across the picture, and a value given alike to all corners
// reaches each fragment unchanged. The names and types of the outputs must match the inputs of
// uiFragment().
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


// UI_FAMILY picks one body of main() at compile time, and each branch brings its own closing
// brace. Families 5, 6 and 1 finish by themselves; the others must leave d in pixels, negative
// inside, for the shared tail, so icons worked out in q are multiplied by unit. With no softness
// aa is 1: d = -0.5 gives coverage 1, d = 0 gives 0.5, d = 0.5 gives 0. A vShape.w of 3 grows the
// shape by 2 pixels. The sign of vArc.y sets the arc's direction, and a full turn or more skips
// the cut. In each family the last else takes every kind not named before it.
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

float sdSegment(vec2 p, vec2 a, vec2 b) {
    vec2 pa = p - a;
    vec2 ba = b - a;
    return length(pa - ba * clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0));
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

#if UI_FAMILY == 2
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
#endif

float playTriangle(vec2 q) {
    vec2 v[6] = vec2[6](vec2(-0.5, 0.6), vec2(0.65, 0.0), vec2(-0.5, -0.6), vec2(0.0), vec2(0.0), vec2(0.0));
    return sdPolygon(q, v, 3);
}

#if UI_FAMILY == 4
// A five-pointed star of outer radius r; rf sets how deep the notches between points go.
float star(vec2 p, float r, float rf) {
    const vec2 k1 = vec2(0.809016994, -0.587785252);
    const vec2 k2 = vec2(-k1.x, k1.y);
    p.x = abs(p.x);
    p -= 2.0 * max(dot(k1, p), 0.0) * k1;
    p -= 2.0 * max(dot(k2, p), 0.0) * k2;
    p.x = abs(p.x);
    p.y -= r;
    vec2 ba = rf * vec2(-k1.y, k1.x) - vec2(0.0, 1.0);
    float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, r);
    return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}

// An arch of radius r and line half-width t standing on the line y = c.y, its legs cut at y = foot.
float arch(vec2 q, vec2 c, float r, float t, float foot) {
    vec2 h = q - c;
    h.y = max(h.y, 0.0);
    return max(abs(length(h) - r) - t, foot - q.y);
}

float shopBag(vec2 q) {
    float body = sdBox(q - vec2(0.0, -0.25), vec2(0.72, 0.6), 0.16);
    return min(body, arch(q, vec2(0.0, 0.35), 0.34, 0.07, 0.1));
}

float shareDots(vec2 q) {
    vec2 a = vec2(0.5, 0.58);
    vec2 b = vec2(-0.52, 0.0);
    vec2 c = vec2(0.5, -0.58);
    float dots = min(min(length(q - a), length(q - b)), length(q - c)) - 0.25;
    float lines = min(sdSegment(q, b, a), sdSegment(q, b, c)) - 0.075;
    return min(dots, lines);
}

float gear(vec2 q) {
    float r = length(q);
    // Eight teeth: fold the angle into one tooth's sector and cut a box there.
    float sector = 2.0 * PI / 8.0;
    float a = mod(atan(q.y, q.x) + sector * 0.5, sector) - sector * 0.5;
    vec2 t = r * vec2(cos(a), sin(a));
    float tooth = sdBox(t - vec2(0.8, 0.0), vec2(0.18, 0.15), 0.04);
    return max(min(r - 0.66, tooth), 0.27 - r);
}

float tick(vec2 q) {
    vec2 bend = vec2(-0.18, -0.45);
    return min(sdSegment(q, vec2(-0.62, 0.02), bend), sdSegment(q, bend, vec2(0.68, 0.52))) - 0.14;
}

float padlock(vec2 q) {
    float body = sdBox(q - vec2(0.0, -0.32), vec2(0.68, 0.5), 0.14);
    vec2 k = vec2(0.0, -0.24);
    float keyhole = min(length(q - k) - 0.13, sdSegment(q, k, vec2(0.0, -0.52)) - 0.055);
    return min(max(body, -keyhole), arch(q, vec2(0.0, 0.22), 0.4, 0.07, 0.0));
}

float speaker(vec2 q) {
    float magnet = sdBox(q - vec2(-0.58, 0.0), vec2(0.17, 0.22), 0.04);
    vec2 v[6] = vec2[6](vec2(-0.46, 0.22), vec2(-0.06, 0.62), vec2(-0.06, -0.62), vec2(-0.46, -0.22), vec2(0.0), vec2(0.0));
    return min(magnet, sdPolygon(q, v, 4) - 0.02);
}

// Sound waves: rings around the speaker's mouth, cut to a wedge opening right.
float waves(vec2 q) {
    vec2 h = q - vec2(-0.02, 0.0);
    float rings = min(abs(length(h) - 0.36), abs(length(h) - 0.66)) - 0.07;
    return max(rings, abs(h.y) - h.x * 0.95);
}

float note(vec2 q) {
    vec2 s = vec2(1.0, 1.3);
    float heads = min(length((q - vec2(-0.42, -0.5)) * s), length((q - vec2(0.4, -0.36)) * s)) / 1.3 - 0.19;
    float stems = min(sdSegment(q, vec2(-0.25, -0.5), vec2(-0.25, 0.5)), sdSegment(q, vec2(0.57, -0.36), vec2(0.57, 0.64))) - 0.055;
    float beam = sdSegment(q, vec2(-0.25, 0.5), vec2(0.57, 0.64)) - 0.11;
    return min(heads, min(stems, beam));
}

// A shape struck through from corner to corner, with a gap cut around the stroke.
float struck(float shape, vec2 q) {
    float line = sdSegment(q, vec2(-0.72, -0.72), vec2(0.72, 0.72));
    return min(max(shape, 0.2 - line), line - 0.08);
}

// A price tag filling its whole rect (p and its half size in pixels): pointed on the left, with a string hole.
float priceTag(vec2 p, vec2 size) {
    float corner = min(size.x, size.y) * 0.18;
    vec2 b = size - corner;
    float tip = min(size.y * 0.8, size.x * 0.5);
    vec2 v[6] = vec2[6](vec2(-b.x, 0.0), vec2(-b.x + tip, b.y), vec2(b.x, b.y), vec2(b.x, -b.y),
                        vec2(-b.x + tip, -b.y), vec2(0.0));
    float d = sdPolygon(p, v, 5) - corner;
    vec2 hole = vec2(-size.x + tip * 0.95, 0.0);
    return max(d, min(size.x, size.y) * 0.17 - length(p - hole));
}
#endif

void main() {
    vec4 color = vColor;
#if UI_FAMILY == 5
    fragColor = color;
}
#elif UI_FAMILY == 6
    // The ring of twelve copies of the glyph, each moved by the outline's width (vShape.y
    // pixels; vHalf is the atlas distance of one pixel, vClip the glyph's place in the
    // atlas), blended over one another in one colour: what passes through is the product
    // of what each copy lets through.
    // Where the glyph itself is solid and opaque, it is drawn over all of this.
    float through = 1.0;
    for (int i = 0; i < 12; ++i) {
        float angle = float(i) * (PI / 6.0);
        vec2 uv = vLocal - vec2(cos(angle), sin(angle)) * vShape.y * vHalf;
        vec2 inside = step(vClip.xy, uv) * step(uv, vClip.zw);
        through *= 1.0 - texture(uAtlas, uv).r * inside.x * inside.y * color.a;
    }
    color.a = 1.0 - through;
    if (color.a <= 0.002) discard;
    fragColor = color;
}
#elif UI_FAMILY == 1
    // The glyph (red) or its baked outline ring (green), as the quad's weights pick.
    color.a *= dot(texture(uAtlas, vLocal).rg, vShape.yz);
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
        // Facets: a light crown over a darker right pavilion (none on a flat outline).
        if (vShape.w > 0.5) {
        } else if (q.y > 0.22) color.rgb = mix(color.rgb, vec3(1.0), 0.3);
        else if (q.x > 0.0) color.rgb *= 0.82;
    } else if (kind == 5) {
        d = bolt(q) * unit;
    } else {
        d = sdBox(p, vHalf, unit * 0.3);
        d = max(d, -playTriangle(p / unit * 1.6) * unit / 1.6);
    }
#elif UI_FAMILY == 4
    vec2 q = p / max(unit, 1e-3);
    if (kind == 9) {
        d = playTriangle(q * 0.78 + vec2(0.05, 0.0)) / 0.78 - 0.06;
    } else if (kind == 10) {
        d = shopBag(q);
    } else if (kind == 11) {
        d = shareDots(q);
    } else if (kind == 12) {
        d = star(q - vec2(0.0, -0.07), 0.97, 0.48) - 0.03;
    } else if (kind == 13) {
        d = gear(q);
    } else if (kind == 14) {
        d = tick(q);
    } else if (kind == 15) {
        d = padlock(q);
    } else if (kind == 17) {
        d = min(speaker(q), waves(q));
    } else if (kind == 18) {
        d = struck(speaker(q + vec2(-0.25, 0.0)), q);
    } else if (kind == 19) {
        d = note(q);
    } else if (kind == 20) {
        d = struck(note(q), q);
    } else {
        d = priceTag(p, vHalf) / unit;
    }
    d *= unit;
#else
    float r = length(p) / unit;
    float a = atan(p.y, p.x);
    float stripe = smoothstep(0.1, 0.45, cos(a * 12.0) * 0.5 + 0.5);
    color.a *= stripe * (1.0 - smoothstep(0.15, 1.0, r));
    d = length(p) - unit;
#endif
    // An outline is the shape grown by its width (carried past 1 in vShape.w, see UiPainter).
    d -= max(vShape.w - 1.0, 0.0);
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
