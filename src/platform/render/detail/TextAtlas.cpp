#include "platform/render/detail/TextAtlas.hpp"

#include <stb_truetype.h>

#include <array>
#include <cmath>

#include "platform/core/FileText.hpp"
#include "platform/render/detail/GlApi.hpp"

namespace engine::gl {

namespace {
constexpr int atlasWidth = 1024;
constexpr int atlasHeight = 1024;
// Texels of the outline ring around every glyph: its width at the baked size and a texel for
// the filter. Glyphs are packed this far from the atlas's edges and twice this far apart, so
// no ring runs into another glyph's.
constexpr int ringReach = static_cast<int>(TextAtlas::ringWidth * TextAtlas::bakedSize) + 2;
constexpr float linePitch = 1.08f;  // lines of a text, in line heights
constexpr char32_t replacement = 0xFFFD;
// A UI font is well under a megabyte; the largest families with every script reach some tens.
constexpr std::size_t maxFontBytes = 64u << 20;

// A run of count code points from first on: {32, 95} covers 32 to 126.
struct Range {
    char32_t first;
    int count;
};
// Printable ASCII, Latin-1, and the few signs UI texts use beyond it.
constexpr Range ranges[] = {{32, 95}, {160, 96}, {0x2022, 1}, {0x2026, 1}, {0x2190, 4}, {0x2605, 2}, {0xFFFD, 1}};
}  // namespace

struct TextAtlas::Face {
    std::string file;  // the font's bytes, which stb_truetype reads in place
    stbtt_fontinfo info{};
    std::unordered_map<char32_t, stbtt_packedchar> glyphs;
    float fontScale = 1.0f;  // font units to baked pixels
    float ascent = 0.0f;     // baked pixels above the baseline
    float descent = 0.0f;    // baked pixels below it (positive)
    float capHeight = 0.0f;  // baked pixels of a capital's height
};

namespace {

/// The coverage of the glyph in `box` of `cover` at `p` (texels), read as a linear filter
/// reads it, and nothing outside the box.
float coverageAt(const std::vector<unsigned char>& cover, const stbtt_packedchar& box, float x, float y) {
    const auto at = [&](int ix, int iy) -> float {
        if (ix < box.x0 || ix >= box.x1 || iy < box.y0 || iy >= box.y1) return 0.0f;
        return static_cast<float>(cover[static_cast<std::size_t>(iy) * atlasWidth + static_cast<std::size_t>(ix)]) / 255.0f;
    };
    const float fx = x - 0.5f;
    const float fy = y - 0.5f;
    const int ix = static_cast<int>(std::floor(fx));
    const int iy = static_cast<int>(std::floor(fy));
    const float tx = fx - static_cast<float>(ix);
    const float ty = fy - static_cast<float>(iy);
    return (at(ix, iy) * (1.0f - tx) + at(ix + 1, iy) * tx) * (1.0f - ty) + (at(ix, iy + 1) * (1.0f - tx) + at(ix + 1, iy + 1) * tx) * ty;
}

}  // namespace

void TextAtlas::bakeRing(const void* glyph) {
    if (glyph == nullptr || !ringed_.insert(glyph).second) return;
    const auto& g = *static_cast<const stbtt_packedchar*>(glyph);
    // The glyph copied twelve times around at ringWidth of the baked size, as UiPass draws a
    // large opaque text's outline, into the green texels of the glyph's place and margin.
    const int x0 = g.x0 - ringReach;
    const int y0 = g.y0 - ringReach;
    const int w = g.x1 - g.x0 + 2 * ringReach;
    const int h = g.y1 - g.y0 + 2 * ringReach;
    if (w <= 0 || h <= 0) return;
    const float width = ringWidth * bakedSize;
    // The twelve offsets once, not per texel: this runs while the first frame is drawn.
    std::array<float, 12> dx{};
    std::array<float, 12> dy{};
    for (int k = 0; k < 12; ++k) {
        const float angle = static_cast<float>(k) * 3.14159265f / 6.0f;
        dx[static_cast<std::size_t>(k)] = std::cos(angle) * width;
        dy[static_cast<std::size_t>(k)] = std::sin(angle) * width;
    }
    std::vector<unsigned char> texels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 2);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::size_t out = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 2;
            texels[out] = cover_[static_cast<std::size_t>(y0 + y) * atlasWidth + static_cast<std::size_t>(x0 + x)];
            float through = 1.0f;
            for (std::size_t k = 0; k < 12; ++k) {
                through *= 1.0f - coverageAt(cover_, g, static_cast<float>(x0 + x) + 0.5f - dx[k],
                                             static_cast<float>(y0 + y) + 0.5f - dy[k]);
            }
            texels[out + 1] = static_cast<unsigned char>(std::lround((1.0f - through) * 255.0f));
        }
    }
    api.BindTexture(GL_TEXTURE_2D, texture_);
    api.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    api.TexSubImage2D(GL_TEXTURE_2D, 0, x0, y0, w, h, GL_RG, GL_UNSIGNED_BYTE, texels.data());
    api.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

// Defined here, like the destructor, because unique_ptr<Face> needs the complete Face type to
// destroy it.
TextAtlas::TextAtlas() = default;

TextAtlas::~TextAtlas() {
    if (texture_ != 0 && api.DeleteTextures != nullptr) api.DeleteTextures(1, &texture_);
}

bool TextAtlas::load(const std::filesystem::path& fontFile, std::string& error) {
    auto face = std::make_unique<Face>();
    engine::FileText read = engine::readFileText(fontFile, maxFontBytes);
    face->file = std::move(read.text);
    const auto* bytes = reinterpret_cast<const unsigned char*>(face->file.data());
    if (face->file.empty() || stbtt_InitFont(&face->info, bytes, 0) == 0) {
        error = fontFile.string() + ": " + (read.ok() ? "not a readable TrueType font" : read.error);
        return false;
    }
    std::vector<unsigned char> pixels(static_cast<std::size_t>(atlasWidth) * atlasHeight);
    stbtt_pack_context pack;
    // Packed inside a margin of the ring's reach; the glyphs' places are moved by it below.
    unsigned char* packed0 = pixels.data() + static_cast<std::size_t>(ringReach) * atlasWidth + ringReach;
    if (stbtt_PackBegin(&pack, packed0, atlasWidth - 2 * ringReach, atlasHeight - 2 * ringReach, atlasWidth, 2 * ringReach,
                        nullptr) == 0) {
        error = "glyph atlas: no memory";
        return false;
    }
    stbtt_PackSetOversampling(&pack, 1, 1);
    for (const Range& range : ranges) {
        std::vector<stbtt_packedchar> packed(static_cast<std::size_t>(range.count));
        // Ranges the face lacks pack as empty glyphs; missing ones are told apart below.
        stbtt_PackFontRange(&pack, bytes, 0, bakedSize, static_cast<int>(range.first), range.count,
                            packed.data());
        for (int i = 0; i < range.count; ++i) {
            const char32_t c = range.first + static_cast<char32_t>(i);
            if (stbtt_FindGlyphIndex(&face->info, static_cast<int>(c)) != 0) face->glyphs[c] = packed[static_cast<std::size_t>(i)];
        }
    }
    stbtt_PackEnd(&pack);
    for (auto& [c, g] : face->glyphs) {
        g.x0 = static_cast<unsigned short>(g.x0 + ringReach);
        g.x1 = static_cast<unsigned short>(g.x1 + ringReach);
        g.y0 = static_cast<unsigned short>(g.y0 + ringReach);
        g.y1 = static_cast<unsigned short>(g.y1 + ringReach);
    }
    // Red: the glyphs; green: their rings, baked when first drawn (bakeRing).
    std::vector<unsigned char> texels(pixels.size() * 2, 0);
    for (std::size_t i = 0; i < pixels.size(); ++i) texels[i * 2] = pixels[i];
    face->fontScale = stbtt_ScaleForPixelHeight(&face->info, bakedSize);
    int ascent = 0;
    int descent = 0;
    int gap = 0;
    stbtt_GetFontVMetrics(&face->info, &ascent, &descent, &gap);
    face->ascent = static_cast<float>(ascent) * face->fontScale;
    face->descent = static_cast<float>(-descent) * face->fontScale;
    auto h = face->glyphs.find(U'H');
    face->capHeight = h != face->glyphs.end() ? -h->second.yoff : face->ascent * 0.75f;

    api.GenTextures(1, &texture_);
    api.BindTexture(GL_TEXTURE_2D, texture_);
    api.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    api.TexImage2D(GL_TEXTURE_2D, 0, GL_RG8, atlasWidth, atlasHeight, 0, GL_RG, GL_UNSIGNED_BYTE, texels.data());
    api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    api.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    face_ = std::move(face);
    cover_ = std::move(pixels);
    ringed_.clear();
    return true;
}

// Needs a loaded face, which lineWidth and layout check before calling. The result points at a
// stbtt_packedchar inside face_->glyphs and is null when the fallbacks are missing too.
const void* TextAtlas::glyphFor(char32_t c) const {
    for (char32_t candidate : {c, replacement, char32_t{U'?'}}) {
        auto it = face_->glyphs.find(candidate);
        if (it != face_->glyphs.end()) return &it->second;
    }
    return nullptr;
}

// Font units times fontScale give baked pixels, and scale takes those to output pixels. The pair
// is looked up by the text's own code points, even where a fallback glyph is drawn.
float TextAtlas::kerning(char32_t a, char32_t b, float scale) const {
    const int k = stbtt_GetCodepointKernAdvance(&face_->info, static_cast<int>(a), static_cast<int>(b));
    return static_cast<float>(k) * face_->fontScale * scale;
}

// Expects a single line: a newline is not in the atlas and would be measured as the fallback
// glyph. At 36 pixels scale is 0.5, so a baked advance of 50 adds 25.
float TextAtlas::lineWidth(std::u32string_view line, float pixelSize) const {
    if (!face_) return 0.0f;
    const float scale = pixelSize / bakedSize;
    float width = 0.0f;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const auto* g = static_cast<const stbtt_packedchar*>(glyphFor(line[i]));
        if (g != nullptr) width += g->xadvance * scale;
        if (i + 1 < line.size()) width += kerning(line[i], line[i + 1], scale);
    }
    return width;
}

void TextAtlas::wrap(std::u32string_view paragraph, float pixelSize, float width,
                     std::vector<std::u32string_view>& lines) const {
    // Greedy: as many words as fit on each line; a word wider than the box alone is cut
    // where it stops fitting. Spaces at a break are dropped.
    while (true) {
        if (lineWidth(paragraph, pixelSize) <= width || paragraph.size() <= 1) {
            lines.push_back(paragraph);
            return;
        }
        std::size_t fits = 1;
        while (fits < paragraph.size() && lineWidth(paragraph.substr(0, fits + 1), pixelSize) <= width) ++fits;
        std::size_t cut = paragraph.substr(0, fits + 1).rfind(U' ');
        if (cut == std::u32string_view::npos || cut == 0) cut = fits;
        std::u32string_view line = paragraph.substr(0, cut);
        while (!line.empty() && line.back() == U' ') line.remove_suffix(1);
        lines.push_back(line);
        paragraph.remove_prefix(cut);
        while (!paragraph.empty() && paragraph.front() == U' ') paragraph.remove_prefix(1);
        if (paragraph.empty()) return;
    }
}

void TextAtlas::layout(std::u32string_view text, float pixelSize, const UIRect& box, HorizontalAlignment horizontal,
                       VerticalAlignment vertical, std::vector<GlyphQuad>& out) const {
    if (!face_ || text.empty() || !(pixelSize > 0.0f)) return;
    std::vector<std::u32string_view> lines;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(U'\n', start);
        wrap(text.substr(start, end == std::u32string_view::npos ? std::u32string_view::npos : end - start), pixelSize,
             box.size().x, lines);
        if (end == std::u32string_view::npos) break;
        start = end + 1;
    }
    const float scale = pixelSize / bakedSize;
    const float pitch = pixelSize * linePitch;
    const float block = pitch * static_cast<float>(lines.size() - 1);
    // Baseline of the first line. Middle centres capitals (what labels, digits and buttons
    // show), not the font's whole ascent, so "1" sits in the middle of its badge.
    float baseline = 0.0f;
    if (vertical == VerticalAlignment::Top) {
        baseline = box.max.y - face_->ascent * scale;
    } else if (vertical == VerticalAlignment::Bottom) {
        baseline = box.min.y + face_->descent * scale + block;
    } else {
        baseline = box.center().y + block * 0.5f - face_->capHeight * scale * 0.5f;
    }
    const float atlasW = static_cast<float>(atlasWidth);
    const float atlasH = static_cast<float>(atlasHeight);
    for (std::u32string_view line : lines) {
        const float width = lineWidth(line, pixelSize);
        float pen = horizontal == HorizontalAlignment::Left    ? box.min.x
                    : horizontal == HorizontalAlignment::Right ? box.max.x - width
                                                               : box.center().x - width * 0.5f;
        for (std::size_t i = 0; i < line.size(); ++i) {
            const auto* g = static_cast<const stbtt_packedchar*>(glyphFor(line[i]));
            if (g == nullptr) continue;
            if (g->x1 > g->x0) {
                GlyphQuad q;
                q.rect.min = {pen + g->xoff * scale, baseline - g->yoff2 * scale};
                q.rect.max = {pen + g->xoff2 * scale, baseline - g->yoff * scale};
                q.glyph = g;
                q.uvMin = {g->x0 / atlasW, g->y1 / atlasH};
                q.uvMax = {g->x1 / atlasW, g->y0 / atlasH};
                out.push_back(q);
            }
            pen += g->xadvance * scale;
            if (i + 1 < line.size()) pen += kerning(line[i], line[i + 1], scale);
        }
        baseline -= pitch;
    }
}

}  // namespace engine::gl
