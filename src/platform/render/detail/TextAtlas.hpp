#pragma once
// The UI's glyphs: one TrueType face (a bold sans, FontLookup) rasterized once with stb_truetype into
// a texture at a size large enough for the biggest titles (red the glyphs; green their outline
// rings, each baked when first needed), and the layout of a
// text in a rect (lines, alignment, kerning) as textured quads drawn scaled from that size.
// Code points the atlas lacks are drawn as U+FFFD, or '?' when the face has no U+FFFD either.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/ui/UIRect.hpp"
#include "platform/ui/UIText.hpp"

namespace engine::gl {

/// One glyph placed on screen: its rect in pixels (y up) and its part of the atlas.
struct GlyphQuad {
    UIRect rect;
    glm::vec2 uvMin{0.0f};  ///< atlas coordinates at rect.min (bottom-left)
    glm::vec2 uvMax{0.0f};  ///< atlas coordinates at rect.max (top-right)
    const void* glyph = nullptr;  ///< the atlas's own record of the glyph
};

class TextAtlas {
public:
    TextAtlas();
    ~TextAtlas();
    TextAtlas(const TextAtlas&) = delete;
    TextAtlas& operator=(const TextAtlas&) = delete;

    /// Reads the font and builds the atlas texture; false with the reason in `error`.
    [[nodiscard]] bool load(const std::filesystem::path& fontFile, std::string& error);
    /// The atlas texture: red the glyphs' coverage, green their outline rings (see ringWidth).
    unsigned texture() const { return texture_; }

    /// Appends the quads of `text` at `pixelSize` (the height of a line) laid out in `box`;
    /// lines wider than the box wrap at spaces (a word wider than the box on its own is cut).
    void layout(std::u32string_view text, float pixelSize, const UIRect& box, HorizontalAlignment horizontal,
                VerticalAlignment vertical, std::vector<GlyphQuad>& out) const;
    /// Width in pixels of one line of text at `pixelSize`.
    float lineWidth(std::u32string_view line, float pixelSize) const;

    /// The size glyphs are rasterized at, in pixels.
    static constexpr float bakedSize = 72.0f;
    /// Width of the outline ring baked around a glyph, in line heights: a text outlined at this
    /// width of its size (with its colour opaque) reads its outline in one texel.
    static constexpr float ringWidth = 0.07f;
    /// Bakes the ring of the glyph of `quad` into the atlas, if it is not there yet (a few
    /// milliseconds for the glyphs of a title, once).
    void bakeRing(const GlyphQuad& quad) { bakeRing(quad.glyph); }

private:
    struct Face;

    const void* glyphFor(char32_t c) const;
    float kerning(char32_t a, char32_t b, float scale) const;
    /// Appends the lines `paragraph` (no line breaks) wraps into within `width` pixels.
    void wrap(std::u32string_view paragraph, float pixelSize, float width, std::vector<std::u32string_view>& lines) const;

    void bakeRing(const void* glyph);

    std::unique_ptr<Face> face_;
    /// The glyphs' coverage as packed, which rings are made from.
    std::vector<unsigned char> cover_;
    std::unordered_set<const void*> ringed_;
    unsigned texture_ = 0;
};

}  // namespace engine::gl
