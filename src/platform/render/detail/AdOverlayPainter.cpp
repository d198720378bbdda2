/*
 * Turns the state of an AdOverlay into shapes and text lines handed to a UiPainter. paint()
 * computes the layout for the viewport, wraps painter, atlas and scale in a Page, and adds the
 * banner and then the full page, each only if the overlay shows it. Positions are pixels with y
 * growing upward, while text and box sizes are reference units that Page multiplies by the
 * layout's unit. Nothing is kept here between calls.
 */
#include "platform/render/detail/AdOverlayPainter.hpp"

#include <cmath>
#include <string>
#include <vector>

#include "platform/ads/TestAdNetwork.hpp"
#include "platform/render/AdOverlay.hpp"
#include "platform/render/detail/TextAtlas.hpp"
#include "platform/render/detail/UiPainter.hpp"
#include "platform/ui/UIText.hpp"

namespace engine::gl {

namespace {

constexpr Color white{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color dimWhite{1.0f, 1.0f, 1.0f, 0.7f};
constexpr Color ink{0.2f, 0.21f, 0.27f, 1.0f};
constexpr Color amber{1.0f, 0.72f, 0.2f, 1.0f};

// Binds the painter, the glyph atlas and the scale for one paint() call. It holds references, so
// it must not outlive them.
class Page {
public:
    Page(UiPainter& painter, const TextAtlas& atlas, float unit) : painter_(painter), atlas_(atlas), unit_(unit) {}

    void fill(const UIRect& rect, Color color, Shape shape = Shape::Rect, float radius = 0.0f) {
        ShapeStyle s;
        s.shape = shape;
        s.color = color;
        s.radius = radius;
        painter_.shape(rect, s);
    }
    /// One line centred in `box`, `size` reference units high.
    void text(const std::string& line, const UIRect& box, float size, Color color) {
        // The buffer is shared by all lines of a page; without the clear, the previous line's
        // glyphs could be drawn again.
        glyphs_.clear();
        atlas_.layout(UIText::decode(line), size * unit_, box, HorizontalAlignment::Center, VerticalAlignment::Middle,
                      glyphs_);
        for (const GlyphQuad& g : glyphs_) painter_.glyph(g.rect, g.uvMin, g.uvMax, color);
    }
    /// A box `size` reference units big centred at `centre` (pixels).
    UIRect box(glm::vec2 centre, glm::vec2 size) const { return UIRect{centre - size * unit_ * 0.5f, centre + size * unit_ * 0.5f}; }

private:
    UiPainter& painter_;
    const TextAtlas& atlas_;
    float unit_;
    std::vector<GlyphQuad> glyphs_;
};

void paintBanner(Page& page, const AdOverlay::Layout& l) {
    page.fill(l.banner, AdOverlay::bannerColor);
    // A hairline along the top sets the strip off from a light game picture.
    page.fill(UIRect{{l.banner.min.x, l.banner.max.y - 2.0f * l.unit}, l.banner.max}, Color(0.0f, 0.0f, 0.0f, 0.12f));
    page.text("TEST AD \xC2\xB7 banner", l.banner, 40.0f, ink);
}

// Three outcomes: the close mark once it may be shown, a ring around the seconds still to wait, or
// nothing when neither applies.
void paintClose(Page& page, const AdOverlay& overlay, const AdOverlay::Layout& l) {
    const glm::vec2 centre = l.closeButton.center();
    if (overlay.closeShown()) {
        page.fill(l.closeButton, white, Shape::Circle);
        page.text("\xC3\x97", l.closeButton, 90.0f, ink);  // a multiplication sign: the usual close mark
    } else if (const int seconds = overlay.secondsUntilClose(); seconds > 0) {
        page.fill(l.closeButton, Color(1.0f, 1.0f, 1.0f, 0.25f), Shape::Ring, 6.0f * l.unit);
        // At unit 0.5 this box is 60 pixels square and the digits 28 pixels high.
        page.text(std::to_string(seconds), page.box(centre, {120.0f, 120.0f}), 56.0f, white);
    }
}

void paintPage(Page& page, const AdOverlay& overlay, const AdOverlay::Layout& l, glm::vec2 size) {
    const bool video = overlay.network().overlay() == TestAdNetwork::Overlay::RewardedVideo;
    page.fill(UIRect{{0.0f, 0.0f}, size}, video ? AdOverlay::videoColor : AdOverlay::interstitialColor);
    const float x = size.x * 0.5f;
    // In a picture 960 pixels high the title is centred at y 556.8 and the line naming the kind at
    // 480, which is below it.
    page.text("TEST AD", page.box({x, size.y * 0.58f}, {1000.0f, 200.0f}), 150.0f, white);
    page.text(video ? "rewarded video" : "interstitial", page.box({x, size.y * 0.5f}, {1000.0f, 90.0f}), 60.0f, dimWhite);
    if (video) {
        const float played = overlay.videoProgress();
        const UIRect& bar = l.progressBar;
        // Half the bar's height, so the ends are half circles.
        const float radius = bar.size().y * 0.5f;
        page.fill(bar, Color(1.0f, 1.0f, 1.0f, 0.18f), Shape::Rounded, radius);
        // The filled part keeps the left edge and moves the right one: a bar from x 100 to 500
        // with played 0.25 is filled up to 200.
        page.fill(UIRect{bar.min, {bar.min.x + (bar.max.x - bar.min.x) * played, bar.max.y}}, amber, Shape::Rounded, radius);
        const int left = overlay.videoSecondsLeft();
        page.text(left > 0 ? "Reward in " + std::to_string(left) + " s" : "Reward earned",
                  page.box({x, bar.min.y - 70.0f * l.unit}, {1000.0f, 80.0f}), 48.0f, dimWhite);
        page.text("Close now and there is no reward", page.box({x, size.y * 0.12f}, {1000.0f, 70.0f}), 40.0f,
                  Color(1.0f, 1.0f, 1.0f, 0.45f));
    }
    // Added last, after the background that fills the whole viewport.
    paintClose(page, overlay, l);
}

}  // namespace

void AdOverlayPainter::paint(const AdOverlay& overlay, glm::ivec2 viewport, UiPainter& painter, const TextAtlas& atlas) {
    const glm::vec2 size(viewport);
    const AdOverlay::Layout l = AdOverlay::layout(size);
    Page page(painter, atlas, l.unit);
    if (overlay.bannerShown()) paintBanner(page, l);
    if (overlay.pageShown()) paintPage(page, overlay, l, size);
}

}  // namespace engine::gl
