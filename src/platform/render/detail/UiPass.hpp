#pragma once
// Draws every root canvas (lowest sort order first) in UILayout::forEachRect order: images as
// shapes named by their sprite, with their colour and fill, and texts from the glyph atlas
// with a soft shadow under light text. Buttons get a soft drop shadow and sink a little while
// pressed; a panel with an Animator pops in over the state's time. Models hanging in the UI
// (UiModelPass) are drawn in the same order, between the quads before and after them.

#include <filesystem>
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
    bool init(bool es, const std::filesystem::path& fontFile, std::string& error);
    /// Draws the UI over a picture of `viewport` pixels.
    void draw(World& world, glm::ivec2 viewport, DrawCounts& counts);
    /// The painter and the glyph atlas, for what is drawn over the UI (ads).
    UiPainter& painter() { return painter_; }
    const TextAtlas& atlas() const { return atlas_; }
    /// Draws what the painter holds now.
    void flush(glm::ivec2 viewport, DrawCounts& counts);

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
    void drawModel(const GameObject& model, const UIRect& rect, glm::ivec2 viewport, float canvasScale,
                   DrawCounts& counts);
    std::vector<Pop> popsOf(const GameObject& object, glm::vec2 viewport) const;
    void drawImage(const UIImage& image, const UIRect& rect, float unit);
    void drawFace(const std::string& sprite, const UIRect& rect, Color tint);
    void drawText(const UIText& text, const UIRect& rect, float pixelScale);

    UiPainter painter_;
    UiModelPass models_;
    TextAtlas atlas_;
    std::vector<GlyphQuad> glyphs_;
};

}  // namespace engine::gl
