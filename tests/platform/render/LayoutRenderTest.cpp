// Every screen holds its layout in a portrait phone window, a landscape one, a full-HD portrait
// one and a squarer one: every text, icon and panel lies inside the window, the glyphs of a
// text stay inside the panel they are on (long texts wrap), no two texts run into each other,
// and no text runs into an icon or across the edge of a badge, bar or button. Pictures are kept as layout-<size>-<screen>.png.

#include <gtest/gtest.h>

#include <sstream>

#include "platform/render/ScreenTour.hpp"
#include "platform/ui/UIText.hpp"

namespace {

struct WindowCase {
    const char* name;
    int width;
    int height;
};

constexpr WindowCase windows[] = {
    {"540x960", 540, 960}, {"960x540", 960, 540}, {"1080x1920", 1080, 1920}, {"800x900", 800, 900}};

/// Rects that share more than a pixel's sliver (touching edges and antialiasing are not overlap).
bool overlap(const engine::UIRect& a, const engine::UIRect& b) {
    constexpr float slack = 1.5f;
    return a.min.x + slack < b.max.x && b.min.x + slack < a.max.x && a.min.y + slack < b.max.y && b.min.y + slack < a.max.y;
}

bool inside(const engine::UIRect& inner, const engine::UIRect& outer) {
    constexpr float slack = 1.5f;
    return inner.min.x >= outer.min.x - slack && inner.min.y >= outer.min.y - slack && inner.max.x <= outer.max.x + slack &&
           inner.max.y <= outer.max.y + slack;
}

class LayoutHolds : public test_support::ScreenTour {
protected:
    /// The nearest panel (a rounded image) `text` is drawn on, if any: a button or a prompt.
    const engine::GameObject* panelOf(const engine::GameObject& text) {
        for (const engine::GameObject* o = text.parent(); o != nullptr; o = o->parent()) {
            const auto* image = o->getComponent<engine::UIImage>();
            if (image != nullptr && image->enabled() && image->sprite == "rounded") return o;
        }
        return nullptr;
    }

    /// Checks the screen as it is now; one line per fault in `report`.
    int check(const std::string& where, std::ostringstream& report) {
        const glm::vec2 size(window_->drawableSize());
        const engine::UIRect screen{{0.0f, 0.0f}, size};
        int faults = 0;
        struct Ink {
            const engine::UIText* text;
            engine::UIRect rect;
        };
        std::vector<Ink> inks;
        for (const engine::UIText* t : visible<engine::UIText>()) {
            const auto ink = renderer_->inkOf(*t);
            const auto rect = engine::UILayout::screenRect(t->gameObject(), size);
            if (!ink || !rect || !onScreen(*rect, size) || coveredLater(t->gameObject(), *rect)) continue;
            inks.push_back({t, *ink});
            const engine::GameObject* panel = panelOf(t->gameObject());
            const auto panelRect = panel != nullptr ? engine::UILayout::screenRect(*panel, size) : std::nullopt;
            if (!inside(*ink, screen) || (panelRect && !inside(*ink, *panelRect))) {
                ++faults;
                report << where << ": \"" << t->text << "\" (" << path(t->gameObject()) << ") leaves "
                       << (inside(*ink, screen) ? "its panel" : "the window") << '\n';
            }
        }
        for (std::size_t i = 0; i < inks.size(); ++i) {
            for (std::size_t j = i + 1; j < inks.size(); ++j) {
                if (!overlap(inks[i].rect, inks[j].rect)) continue;
                ++faults;
                report << where << ": \"" << inks[i].text->text << "\" runs into \"" << inks[j].text->text << "\"\n";
            }
        }
        for (const engine::UIImage* image : visible<engine::UIImage>()) {
            const auto rect = engine::UILayout::screenRect(image->gameObject(), size);
            if (!rect || !onScreen(*rect, size) || coveredLater(image->gameObject(), *rect)) continue;
            if (!inside(*rect, screen)) {
                ++faults;
                report << where << ": " << path(image->gameObject()) << " leaves the window\n";
            }
            // A text lies wholly on a panel, a badge or a button, or clear of it; one that
            // straddles an edge (a title over the progress bar) or touches an icon at all
            // runs into it.
            if (image->color.w < 0.05f || image->sprite == "rays") continue;
            for (const Ink& ink : inks) {
                if (!overlap(ink.rect, *rect) || (!isIcon(image->sprite) && inside(ink.rect, *rect))) continue;
                ++faults;
                report << where << ": \"" << ink.text->text << "\" runs into " << path(image->gameObject()) << '\n';
            }
        }
        return faults;
    }
};

TEST_F(LayoutHolds, EveryScreenFitsItsWindowWithoutOverlaps) {
    std::ostringstream report;
    int faults = 0;
    for (const WindowCase& w : windows) {
        reopenWindow(w.width, w.height);
        if (HasFatalFailure()) return;
        for (const char* screen : screenNames) {
            openTheme(2);
            openScreen(screen);
            if (HasFatalFailure()) return;
            const engine::Image image = drawStill();
            saveArtifact(image, std::string("layout-") + w.name + "-" + screen + ".png");
            faults += check(std::string(w.name) + " " + screen, report);
        }
    }
    EXPECT_EQ(faults, 0) << report.str();
}

}  // namespace
