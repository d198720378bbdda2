#pragma once
// Draws every root canvas (lowest sort order first) in UILayout::forEachRect order: images as
// shapes named by their sprite, with their colour and fill, and texts from the glyph atlas
// with a soft shadow under light text. A text or icon whose colour is too close to what is
// drawn behind it (the shapes drawn before it), or that lies straight on the scene, is
// outlined (see Legibility). Buttons get a soft drop shadow and sink a little while
// pressed; a panel with an Animator pops in over the state's time. Models hanging in the UI
// (UiModelPass) take their place in the same order, over the quads before them and under
// those after them that they overlap; the painter batches it all (see UiPainter).

#include <filesystem>
#include <optional>
#include <unordered_map>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/render/detail/FrameView.hpp"
#include "platform/render/detail/TextAtlas.hpp"
#include "platform/render/detail/UiModelPass.hpp"
#include "platform/render/detail/UiPainter.hpp"

namespace engine {
class GameObject;
class UIImage;
class UIText;
class World;
}  // namespace engine

namespace engine::gl {

class UiPass {
public:
    /// Builds the painter and the glyph atlas from `fontFile`; false with the reason in `error`.
    [[nodiscard]] bool init(bool es, const std::filesystem::path& fontFile, std::string& error);
    /// Draws the UI over a picture of `viewport` pixels whose scene shows `scene` where nothing
    /// covers it.
    void draw(World& world, glm::ivec2 viewport, Color scene, DrawCounts& counts);
    /// The bounds of the glyphs `text` drew in the last draw(), or nullopt.
    std::optional<UIRect> inkOf(const UIText& text) const;
    /// The painter and the glyph atlas, for what is drawn over the UI (ads).
    UiPainter& painter() { return painter_; }
    const TextAtlas& atlas() const { return atlas_; }
    /// Draws what the painter holds now (over the picture it began with).
    void flush(DrawCounts& counts);

    /// The scale a panel is drawn at `t` (0..1) into its animator's state: an ease-out pop
    /// from 0.6 that overshoots a little before it settles at 1.
    static float popScale(float t);

private:
    /// A uniform scale of the picture about a point (a popping panel and what is on it).
    struct Pop {
        glm::vec2 centre{0.0f};
        float scale = 1.0f;
    };
    void visit(GameObject& object, UIRect rect, glm::vec2 viewport, float canvasScale);
    void drawModel(const GameObject& model, const UIRect& rect, glm::ivec2 viewport, float canvasScale);
    std::vector<Pop> popsOf(const GameObject& object, glm::vec2 viewport) const;
    void drawImage(const UIImage& image, const UIRect& rect, float unit);
    void drawFace(const std::string& sprite, const UIRect& rect, Color tint);
    void drawText(const UIText& text, const UIRect& rect, float pixelScale);
    /// The colour under the centre of `rect`: the backdrops drawn so far over the scene; where
    /// none covers it, `fill` itself (whatever the scene shows there may match it).
    Color behind(const UIRect& rect, Color fill) const;
    /// Draws `shape` in `rect` grown by `width` pixels all around, in `color` (its outline).
    void outline(const UIRect& rect, ShapeStyle style, Color color, float width);

    /// A solid shape drawn this frame, which what comes later may lie on.
    struct Backdrop {
        UIRect rect;
        Color color;
    };
    std::vector<Backdrop> backdrops_;
    std::unordered_map<const UIText*, UIRect> ink_;
    Color scene_{0.0f, 0.0f, 0.0f, 1.0f};

    UiPainter painter_;
    UiModelPass models_;
    TextAtlas atlas_;
    std::vector<GlyphQuad> glyphs_;
};

}  // namespace engine::gl
