#pragma once
// The renderer's GLSL ES 3.00 sources, without their version line (ShaderProgram adds the
// one the context needs). Attribute locations are the enums below; every vertex layout is
// built against them.

#include <string>

namespace engine::gl {

class ShaderProgram;

/// Attribute locations of the mesh program (instanced: one model matrix and colour a draw).
enum MeshAttribute : unsigned { MeshPosition = 0, MeshNormal = 1, MeshModel0 = 2, MeshColor = 6 };
/// Attribute locations of the effects program (trails and particles).
enum EffectAttribute : unsigned { EffectPosition = 0, EffectUv = 1, EffectColor = 2 };
/// Attribute locations of the UI program.
enum UiAttribute : unsigned {
    UiPosition = 0, UiLocal = 1, UiHalf = 2, UiColor = 3, UiShape = 4, UiClip = 5, UiArc = 6
};

/// The UI fragment shader is built once per family of shapes (UI_FAMILY), so a pixel of a
/// plain rounded rect never pays for the polygon distance of a gem: a software rasterizer runs
/// every branch a block of pixels might take.
/// Icons (the menus' pictograms) are a family of their own for the same reason, and so are
/// plain rects whose edges fall on whole pixels (a prompt's shade over the whole screen): their
/// pixels need no distance at all. A text's outline is one quad a glyph that reads the glyph
/// at the twelve offsets of the ring (GlyphRing), rather than twelve quads over the same pixels;
/// a large opaque text's ring is read once from the ring the atlas baked, as a glyph is (Glyph:
/// each quad says which of the atlas's channels it shows).
enum class UiFamily : int { Basic = 0, Glyph = 1, Polygon = 2, Rays = 3, Icon = 4, Flat = 5, GlyphRing = 6 };
inline constexpr int uiFamilyCount = 7;

/// Sources of the three programs (the UI's in UiShaders.cpp).
struct ShaderSources {
    static const char* meshVertex();
    static const char* meshFragment();
    static const char* effectVertex();
    static const char* effectFragment();
    static const char* uiVertex();
    static const char* uiFragment();
};

/// Builds the mesh program (scene meshes and the 3D models under a canvas share it) with its
/// attribute locations bound; false with the compiler's log in `error`.
[[nodiscard]] bool buildMeshProgram(ShaderProgram& program, bool es, std::string& error);

}  // namespace engine::gl
