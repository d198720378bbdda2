#pragma once
// The UI's glyphs: one TrueType face (a bold sans, FontLookup) rasterized once with stb_truetype into
// a single-channel texture at a size large enough for the biggest titles, and the layout of a
// text in a rect (lines, alignment, kerning) as textured quads drawn scaled from that size.
// Code points the atlas lacks are drawn as U+FFFD, or '?' when the face has no U+FFFD either.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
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
};

class TextAtlas {
public:
    TextAtlas();
    ~TextAtlas();
    TextAtlas(const TextAtlas&) = delete;
    TextAtlas& operator=(const TextAtlas&) = delete;

    /// Reads the font and builds the atlas texture; false with the reason in `error`.
    bool load(const std::filesystem::path& fontFile, std::string& error);
    /// The atlas texture (single channel: coverage).
    unsigned texture() const { return texture_; }

    /// Appends the quads of `text` at `pixelSize` (the height of a line) laid out in `box`;
    /// lines wider than the box wrap at spaces (a word wider than the box on its own is cut).
    void layout(std::u32string_view text, float pixelSize, const UIRect& box, HorizontalAlignment horizontal,
                VerticalAlignment vertical, std::vector<GlyphQuad>& out) const;
    /// Width in pixels of one line of text at `pixelSize`.
    float lineWidth(std::u32string_view line, float pixelSize) const;

    /// The size glyphs are rasterized at, in pixels.
    static constexpr float bakedSize = 72.0f;

private:
    struct Face;
    const void* glyphFor(char32_t c) const;
    float kerning(char32_t a, char32_t b, float scale) const;
    /// Appends the lines `paragraph` (no line breaks) wraps into within `width` pixels.
    void wrap(std::u32string_view paragraph, float pixelSize, float width, std::vector<std::u32string_view>& lines) const;

    std::unique_ptr<Face> face_;
    unsigned texture_ = 0;
};

}  // namespace engine::gl
