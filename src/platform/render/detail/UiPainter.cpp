/*
 * Turns shapes and glyphs into quads, sorts them into batches as they arrive, and sends a whole
 * picture's quads out through one vertex buffer. A frame goes begin(), then any mix of shape(),
 * glyph(), glyphRing() and place(), then flush(), which ends by calling begin() itself. The plan's
 * batch numbers tie it together: they index batches_ and firstQuad_, and they are what drawOther
 * receives. A batch's kind is either the index of the program that draws it or otherKind, which
 * hands it to drawOther.
 */
#include "platform/render/detail/UiPainter.hpp"

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/render/detail/GlApi.hpp"
#include "platform/render/detail/Shaders.hpp"

namespace engine::gl {

namespace {
// Shapes are drawn a little past their rect so their smoothed edge is not cut off.
constexpr float margin = 2.0f;

// Flat and GlyphRing are never returned here: shape() and glyphRing() choose those themselves. A
// shape missing from the cases falls to the Icon program.
int familyOf(Shape shape) {
    switch (shape) {
        case Shape::Glyph: return static_cast<int>(UiFamily::Glyph);
        case Shape::Gem:
        case Shape::Bolt:
        case Shape::Video: return static_cast<int>(UiFamily::Polygon);
        case Shape::Rays: return static_cast<int>(UiFamily::Rays);
        case Shape::Rect:
        case Shape::Rounded:
        case Shape::Circle:
        case Shape::Ring: return static_cast<int>(UiFamily::Basic);
        default: return static_cast<int>(UiFamily::Icon);
    }
}
/// A plain rect whose every edge is on a whole pixel or off the picture: it covers whole pixels,
/// so it needs no smoothing at its edges.
bool isFlat(const UIRect& rect, const ShapeStyle& style, glm::ivec2 viewport) {
    // Softness and growth reach outside the rect while a clip or a partial arc cuts into it, so
    // each of them needs the full shader. The default sweep of 7 radians passes, being more than a
    // full turn (about 6.283).
    if (style.shape != Shape::Rect || style.softness != 0.0f || style.grow != 0.0f || style.clipped ||
        std::abs(style.arcSweep) < 2.0f * 3.14159265f) {
        return false;
    }
    const auto onPixel = [](float v, float limit) {
        // On a picture 1080 pixels wide, edges at -3.4, 12.0005 and 1100.5 pass, but 12.4 does
        // not.
        return v <= 0.0f || v >= limit || std::abs(v - std::round(v)) < 1e-3f;
    };
    const glm::vec2 size(viewport);
    return onPixel(rect.min.x, size.x) && onPixel(rect.max.x, size.x) && onPixel(rect.min.y, size.y) &&
           onPixel(rect.max.y, size.y);
}

}  // namespace

UiPainter::~UiPainter() {
    if (api.DeleteBuffers == nullptr) return;
    if (vertexBuffer_ != 0) api.DeleteBuffers(1, &vertexBuffer_);
    if (indexBuffer_ != 0) api.DeleteBuffers(1, &indexBuffer_);
    if (vertexArray_ != 0) api.DeleteVertexArrays(1, &vertexArray_);
}

bool UiPainter::init(bool es, std::string& error) {
    // All families share one source and differ only in the UI_FAMILY value defined ahead of it. A
    // failed build returns before any buffer is made.
    for (int family = 0; family < uiFamilyCount; ++family) {
        const std::string fragment = "#define UI_FAMILY " + std::to_string(family) + "\n" + ShaderSources::uiFragment();
        if (!programs_[family].build(es, ShaderSources::uiVertex(), fragment,
                                     {{UiPosition, "aPosition"}, {UiLocal, "aLocal"}, {UiHalf, "aHalf"},
                                      {UiColor, "aColor"}, {UiShape, "aShape"}, {UiClip, "aClip"}, {UiArc, "aArc"}},
                                     error)) {
            return false;
        }
        programs_[family].use();
        // Texture unit 0 is where bindForQuads puts the atlas. A uniform's value stays with its
        // program, so setting it once is enough.
        programs_[family].set("uAtlas", 0);
    }
    api.GenVertexArrays(1, &vertexArray_);
    api.BindVertexArray(vertexArray_);
    api.GenBuffers(1, &vertexBuffer_);
    api.GenBuffers(1, &indexBuffer_);
    api.BindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    // The vertex array remembers this binding, so it must be bound first; flush later reaches the
    // index buffer just by binding the vertex array. The GL_ARRAY_BUFFER binding is not
    // remembered, which is why flush binds that one again.
    api.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    const GLsizei stride = sizeof(Vertex);
    struct Field {
        unsigned location;
        int size;
        std::size_t offset;
    };
    for (const Field& f : {Field{UiPosition, 2, offsetof(Vertex, position)}, Field{UiLocal, 2, offsetof(Vertex, local)},
                           Field{UiHalf, 2, offsetof(Vertex, half)}, Field{UiColor, 4, offsetof(Vertex, color)},
                           Field{UiShape, 4, offsetof(Vertex, shape)}, Field{UiClip, 4, offsetof(Vertex, clip)},
                           Field{UiArc, 2, offsetof(Vertex, arc)}}) {
        api.EnableVertexAttribArray(f.location);
        api.VertexAttribPointer(f.location, f.size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(f.offset));
    }
    api.BindVertexArray(0);
    return true;
}

void UiPainter::begin(glm::ivec2 viewport) {
    viewport_ = glm::max(viewport, glm::ivec2(1));
    plan_.begin(viewport_);
    // Clearing the inner lists rather than batches_ keeps their memory for the next frame, so
    // batches_ can be longer than the plan.
    for (auto& batch : batches_) batch.clear();
}

void UiPainter::quad(const UIRect& rect, const Vertex& base, glm::vec2 localMin, glm::vec2 localMax, int family) {
    // The plan sees the rect as drawn, margin included, so soft edges count as overlap too.
    const std::size_t batch = plan_.place(rect, family);
    if (batches_.size() < plan_.size()) batches_.resize(plan_.size());
    std::vector<Vertex>& out = batches_[batch];
    // Counter-clockwise from the bottom left; the index pattern in flush relies on this order.
    const glm::vec2 corners[4] = {rect.min, {rect.max.x, rect.min.y}, rect.max, {rect.min.x, rect.max.y}};
    const glm::vec2 locals[4] = {localMin, {localMax.x, localMin.y}, localMax, {localMin.x, localMax.y}};
    for (int i = 0; i < 4; ++i) {
        Vertex v = base;
        v.position = corners[i];
        v.local = locals[i];
        out.push_back(v);
    }
}

void UiPainter::shape(const UIRect& rect, const ShapeStyle& style) {
    const glm::vec2 size = rect.size();
    // Written as a negated test so that a NaN size is rejected as well.
    if (!(size.x > 0.0f && size.y > 0.0f) || style.color.w <= 0.0f) return;
    const glm::vec2 centre = rect.center();
    const glm::vec2 half = size * 0.5f;
    Vertex v{};
    v.half = half;
    v.color = style.color;
    // The last slot is 0 for a shaded shape and 1 plus the growth for a flat one, so a flat shape
    // grown by 3 sends 4. Growth on a shape that is not flat is dropped.
    v.shape = {static_cast<float>(style.shape), style.shape == Shape::Ring ? style.thickness : style.radius,
               style.softness, style.flat ? 1.0f + std::max(style.grow, 0.0f) : 0.0f};
    // An unclipped shape clips to a rect well outside itself.
    const float far = 1e6f;
    // Clip bounds are counted from the rect's centre, as the local coordinates are.
    v.clip = style.clipped ? glm::vec4(style.clip.min - centre, style.clip.max - centre) : glm::vec4(-far, -far, far, far);
    v.arc = {style.arcStart, style.arcSweep};
    if (isFlat(rect, style, viewport_)) {
        quad(rect, v, -half, half, static_cast<int>(UiFamily::Flat));
        return;
    }
    const glm::vec2 grow(margin + style.softness + (style.flat ? std::max(style.grow, 0.0f) : 0.0f));
    // Rect and local range grow together, while v.half keeps the true size. A 100 by 40 rect with
    // softness 8 grows by 10 a side to 120 by 60, with local x from -60 to 60 and half still (50,
    // 20).
    quad(UIRect{rect.min - grow, rect.max + grow}, v, -half - grow, half + grow, familyOf(style.shape));
}

void UiPainter::glyph(const UIRect& rect, glm::vec2 uvMin, glm::vec2 uvMax, Color color) {
    if (color.w <= 0.0f) return;
    Vertex v{};
    v.half = rect.size() * 0.5f;
    v.color = color;
    v.shape = {static_cast<float>(Shape::Glyph), 1.0f, 0.0f, 0.0f};  // the atlas's red: the glyph
    v.clip = {-1e6f, -1e6f, 1e6f, 1e6f};
    v.arc = {0.0f, 7.0f};
    quad(rect, v, uvMin, uvMax, familyOf(Shape::Glyph));
}

void UiPainter::glyphRing(const UIRect& rect, glm::vec2 uvMin, glm::vec2 uvMax, Color color, float width, bool baked) {
    const glm::vec2 size = rect.size();
    if (color.w <= 0.0f || !(size.x > 0.0f && size.y > 0.0f)) return;
    Vertex v{};
    // Atlas coordinates are affine over the glyph's rect: carried on past it by the width.
    const glm::vec2 uvPerPixel = (uvMax - uvMin) / size;
    // For rings this slot carries the atlas step per pixel, not half the size. A glyph 20 pixels
    // wide over u 0.10 to 0.14 gives 0.002.
    v.half = uvPerPixel;
    v.color = color;
    // Baked: the atlas's green holds the ring; else the shader grows the red glyph by `width`.
    v.shape = baked ? glm::vec4(static_cast<float>(Shape::Glyph), 0.0f, 1.0f, 0.0f)
                    : glm::vec4(static_cast<float>(Shape::Glyph), width, 0.0f, 0.0f);
    // The quad reaches past the glyph's own box in the atlas, so the box goes along as the clip.
    // The min and max keep it ordered even if the coordinates run backwards.
    v.clip = glm::vec4(glm::min(uvMin, uvMax), glm::max(uvMin, uvMax));
    v.arc = {0.0f, 7.0f};
    const glm::vec2 grow(width + 1.0f);
    quad(UIRect{rect.min - grow, rect.max + grow}, v, uvMin - grow * uvPerPixel, uvMax + grow * uvPerPixel,
         static_cast<int>(baked ? UiFamily::Glyph : UiFamily::GlyphRing));
}

void UiPainter::bindForQuads(unsigned atlasTexture) const {
    api.BindVertexArray(vertexArray_);
    api.ActiveTexture(GL_TEXTURE0);
    api.BindTexture(GL_TEXTURE_2D, atlasTexture);
    api.Disable(GL_DEPTH_TEST);
    api.Disable(GL_CULL_FACE);
    api.Enable(GL_BLEND);
    api.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void UiPainter::flush(unsigned atlasTexture, DrawCounts& counts, const DrawOther& drawOther) {
    const std::size_t batches = plan_.size();
    if (batches == 0) return;
    if (batches_.size() < batches) batches_.resize(batches);
    // Every batch's quads in one buffer, batch after batch.
    vertices_.clear();
    firstQuad_.resize(batches);
    for (std::size_t b = 0; b < batches; ++b) {
        firstQuad_[b] = vertices_.size() / 4;
        vertices_.insert(vertices_.end(), batches_[b].begin(), batches_[b].end());
    }
    const std::size_t quads = vertices_.size() / 4;
    if (quads > 0) {
        api.BindVertexArray(vertexArray_);
        // Growing to twice the need spares later uploads: 300 quads make room for 600. The upload
        // goes to the index buffer held by the vertex array bound just above.
        if (quads > indexCapacity_) {
            // The index list is the same for every frame; grow it when a frame has more quads.
            indexCapacity_ = quads * 2;
            std::vector<std::uint32_t> indices;
            indices.reserve(indexCapacity_ * 6);
            for (std::uint32_t q = 0; q < indexCapacity_; ++q) {
                const std::uint32_t b = q * 4;
                // Two triangles share the diagonal from corner 0 to corner 2; quad 1 gives 4, 5,
                // 6, 4, 6, 7.
                indices.insert(indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
            }
            api.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                           indices.data(), GL_STATIC_DRAW);
        }
        api.BindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
        vertexUpload_.write(GL_ARRAY_BUFFER, vertices_.data(), vertices_.size() * sizeof(Vertex));
    }
    bool bound = false;
    for (std::size_t b = 0; b < batches; ++b) {
        if (plan_.kind(b) == otherKind) {
            if (drawOther) drawOther(b, counts);
            // The other drawing may have changed any GL state, so the next quad batch must bind
            // everything anew.
            bound = false;
            continue;
        }
        const std::size_t count = batches_[b].size() / 4;
        if (count == 0) continue;
        if (!bound) {
            bindForQuads(atlasTexture);
            bound = true;
        }
        const ShaderProgram& program = programs_[plan_.kind(b)];
        program.use();
        // Each program has its own copy of this uniform, so it is set after every switch.
        program.set("uViewport", glm::vec2(viewport_));
        api.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_INT,
                         reinterpret_cast<const void*>(firstQuad_[b] * 6 * sizeof(std::uint32_t)));
        ++counts.drawCalls;
    }
    counts.uiQuads += static_cast<int>(quads);
    api.Disable(GL_BLEND);
    api.BindVertexArray(0);
    // Empties the plan and the batches, so a second flush with nothing added draws nothing.
    begin(viewport_);
}

}  // namespace engine::gl
