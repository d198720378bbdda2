#pragma once
// Collects the UI's quads for one frame and draws them as the order they were added shows
// them: every quad is a shape the fragment shader cuts out with a signed distance (so edges
// are smooth at any size) or a glyph from the text atlas. The quads of one shader family go
// out together in as few draws as the picture allows (BatchPlan: only quads that overlap keep
// their order), all from one buffer. Other drawings among the quads (models in the UI) take
// their place in the same plan and are drawn by their owner when their batch comes.
// Coordinates are window pixels with the origin at the bottom-left, as the layout gives them.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/Color.hpp"
#include "platform/render/detail/BatchPlan.hpp"
#include "platform/render/detail/FrameView.hpp"
#include "platform/render/detail/ShaderProgram.hpp"
#include "platform/render/detail/Shaders.hpp"
#include "platform/render/detail/StreamUpload.hpp"
#include "platform/ui/UIRect.hpp"

namespace engine::gl {

/// Shapes the UI shader knows (the numbers are the shader's).
enum class Shape {
    Rect = 0, Rounded = 1, Circle = 2, Ring = 3, Gem = 4, Bolt = 5, Video = 6, Glyph = 7, Rays = 8,
    // Icons.
    Play = 9, Shop = 10, Share = 11, Star = 12, Gear = 13, Check = 14, Lock = 15, Price = 16,
    Speaker = 17, SpeakerOff = 18, Note = 19, NoteOff = 20
};

/// How one shape is drawn.
struct ShapeStyle {
    Shape shape = Shape::Rect;
    Color color{1.0f};
    float radius = 0.0f;     ///< corner radius of Rounded, in pixels
    float thickness = 0.0f;  ///< line width of Ring, in pixels
    float softness = 0.0f;   ///< extra edge blur in pixels (soft shadows)
    bool flat = false;       ///< one colour throughout (a gem's facets left out: outlines)
    /// Pixels the shape is grown by all around (an outline, drawn in one quad; flat shapes only).
    float grow = 0.0f;
    /// Only this part of the shape shows (a bar's fill); the whole rect when unset.
    bool clipped = false;
    UIRect clip;
    /// Only the sector from arcStart sweeping arcSweep radians shows (counter-clockwise when
    /// positive, y up); a sweep of a full turn or more shows everything.
    float arcStart = 0.0f;
    float arcSweep = 7.0f;
};

class UiPainter {
public:
    UiPainter() = default;
    ~UiPainter();
    UiPainter(const UiPainter&) = delete;
    UiPainter& operator=(const UiPainter&) = delete;

    /// The kind a drawing that is not a quad takes in the plan (see place()).
    static constexpr int otherKind = uiFamilyCount;
    /// Draws batch `batch` of other drawings (see place()).
    using DrawOther = std::function<void(std::size_t batch, DrawCounts& counts)>;

    /// Builds the program and buffers; false with the reason in `error`.
    [[nodiscard]] bool init(bool es, std::string& error);
    /// Starts the quads of a picture of `viewport` pixels; what was added and not drawn is dropped.
    void begin(glm::ivec2 viewport);
    /// Adds a shape filling `rect`.
    void shape(const UIRect& rect, const ShapeStyle& style);
    /// Adds a glyph quad: `rect` on screen showing atlas coordinates uvMin..uvMax.
    void glyph(const UIRect& rect, glm::vec2 uvMin, glm::vec2 uvMax, Color color);
    /// Adds the outline of that glyph: the glyph moved by `width` pixels every 30 degrees
    /// around, all in `color` (as twelve glyph quads would draw it, in one quad). `baked`: the
    /// atlas holds that ring (TextAtlas::bakeRing; the width is TextAtlas::ringWidth of the line).
    void glyphRing(const UIRect& rect, glm::vec2 uvMin, glm::vec2 uvMax, Color color, float width, bool baked);
    /// Puts a drawing of another kind that may touch `bounds` among the quads; the batch it
    /// returns is handed to the flush's `drawOther` when its turn comes.
    std::size_t place(const UIRect& bounds) { return plan_.place(bounds, otherKind); }
    /// Draws everything added since begin() over the picture, batch by batch, quads itself
    /// and other drawings through `drawOther`, and starts again; the draws and quads are
    /// added to `counts`.
    void flush(unsigned atlasTexture, DrawCounts& counts, const DrawOther& drawOther = {});

private:
    struct Vertex {
        glm::vec2 position;
        glm::vec2 local;
        glm::vec2 half;
        Color color;
        glm::vec4 shape;
        glm::vec4 clip;
        glm::vec2 arc;
    };
    void quad(const UIRect& rect, const Vertex& base, glm::vec2 localMin, glm::vec2 localMax, int family);
    /// Sets the state the quads are drawn in (after another drawing changed it).
    void bindForQuads(unsigned atlasTexture) const;

    ShaderProgram programs_[uiFamilyCount];
    BatchPlan plan_;
    glm::ivec2 viewport_{1, 1};
    /// Per batch of the plan: its quads' vertices, four a quad (none for other drawings).
    std::vector<std::vector<Vertex>> batches_;
    unsigned vertexArray_ = 0;
    unsigned vertexBuffer_ = 0;
    StreamUpload vertexUpload_;
    unsigned indexBuffer_ = 0;
    std::size_t indexCapacity_ = 0;
    /// The batches' vertices one after the other, as uploaded.
    std::vector<Vertex> vertices_;
    /// Where each batch's quads start in vertices_ (kept between frames, as the buffers are).
    std::vector<std::size_t> firstQuad_;
};

}  // namespace engine::gl
