// Every text and icon of every screen stands out from what is drawn behind it, in the
// built-in theme and in every shipped theme: at least 4.5:1 for body text and 3:1 for titles
// and icons, measured on the rendered pictures (see Readability.hpp). Pictures of every screen
// in three contrasting themes are kept as test artifacts (readability-<theme>-<screen>.png).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/render/Readability.hpp"
#include "platform/ui/Legibility.hpp"
#include "platform/render/ScreenTour.hpp"
#include "platform/ui/UIText.hpp"

namespace {

using test_support::Readability;

/// Canvas font sizes from this up are titles, read at 3:1.
constexpr float titleSize = 100.0f;

/// Themes whose pictures are kept: the built-in light green, a dark one and a pale one.
bool keptTheme(int index) { return index == 0 || index == 2 || index == 4; }

class ReadableScreens : public test_support::ScreenTour {
protected:
    struct Failure {
        std::string what;
        engine::Color color;
        float contrast;
        float needed;
    };

    /// Measures every text and icon of the screen as it is now.
    std::vector<Failure> measure(const std::string& artifact) {
        const engine::Image shown = drawStill();
        if (!artifact.empty()) saveArtifact(shown, artifact);
        const glm::vec2 size(window_->drawableSize());
        std::vector<Failure> failures;
        const auto texts = visible<engine::UIText>();
        for (auto* t : texts) t->setEnabled(false);
        const engine::Image noText = drawStill();
        for (auto* t : texts) t->setEnabled(true);
        for (const engine::UIText* t : texts) {
            if (t->text.empty() || t->color.w <= 0.0f) continue;
            const auto rect = engine::UILayout::screenRect(t->gameObject(), size);
            if (!rect || !onScreen(*rect, size) || coveredLater(t->gameObject(), *rect)) continue;
            const float needed = t->fontSize >= titleSize ? 3.0f : 4.5f;
            // Large glyphs have a soft edge some 4 % of their size wide.
            const float pixels = t->fontSize * engine::UILayout::rootCanvas(t->gameObject())->scaleFor(size);
            const int step = std::max(2, static_cast<int>(std::lround(0.04f * pixels)));
            const float c = Readability::contrast(shown, noText, *rect, t->color, 0.1f, step);
            if (c < needed) failures.push_back({path(t->gameObject()) + " \"" + t->text + "\"", t->color, c, needed});
        }
        std::vector<engine::UIImage*> icons;
        for (auto* i : visible<engine::UIImage>()) {
            if (isIcon(i->sprite) && i->color.w > 0.0f) icons.push_back(i);
        }
        for (auto* i : icons) i->setEnabled(false);
        const engine::Image noIcons = drawStill();
        for (auto* i : icons) i->setEnabled(true);
        for (const engine::UIImage* i : icons) {
            const auto rect = engine::UILayout::screenRect(i->gameObject(), size);
            if (!rect || !onScreen(*rect, size) || coveredLater(i->gameObject(), *rect)) continue;
            // A gem's facets are up to a third lighter or darker than its colour.
            const float c = Readability::contrast(shown, noIcons, *rect, i->color, 0.31f);
            if (c < 3.0f) failures.push_back({path(i->gameObject()) + " (" + i->sprite + ")", i->color, c, 3.0f});
        }
        return failures;
    }
};

}  // namespace

TEST_F(ReadableScreens, EveryTextAndIconStandsOutInEveryTheme) {
    const nlohmann::json themes = allThemes();
    std::ostringstream report;
    int failures = 0;
    for (int theme = 0; theme < static_cast<int>(themes.size()); ++theme) {
        const std::string themeName = themes[theme].value("name", "built-in");
        for (const char* screen : screenNames) {
            openTheme(theme);
            openScreen(screen);
            if (HasFatalFailure()) return;
            std::string slug = themeName;
            for (char& c : slug) c = c == ' ' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            const std::string artifact = keptTheme(theme) ? "readability-" + slug + "-" + screen + ".png" : "";
            for (const Failure& f : measure(artifact)) {
                ++failures;
                report << themeName << " / " << screen << ": " << f.what << " colour " << f.color.x << "," << f.color.y << ","
                       << f.color.z << "," << f.color.w << ": " << f.contrast << ":1 (needs " << f.needed
                       << ")\n";
            }
        }
    }
    EXPECT_EQ(failures, 0) << report.str();
}

TEST_F(ReadableScreens, TheContinueOfferStandsOutFromWhatSurroundsItInEveryTheme) {
    const nlohmann::json themes = allThemes();
    std::ostringstream report;
    int failures = 0;
    for (int theme = 0; theme < static_cast<int>(themes.size()); ++theme) {
        openTheme(theme);
        openScreen("continue");
        if (HasFatalFailure()) return;
        const engine::UIImage& fill = *level().videoBackground;
        const engine::GameObject& rimObject = *fill.gameObject().parent()->findChild("Rim");
        const glm::vec2 size(window_->drawableSize());
        const auto rect = engine::UILayout::screenRect(rimObject, size);
        ASSERT_TRUE(rect);
        const engine::Image shown = drawStill();
        if (keptTheme(theme)) saveArtifact(shown, "continue-offer-" + std::to_string(theme) + ".png");
        // Window pixels count from the bottom, the picture's rows from the top.
        const auto pixelAt = [&](glm::vec2 p) {
            return shown.pixel(std::clamp(static_cast<int>(p.x), 0, shown.width - 1),
                               std::clamp(shown.height - 1 - static_cast<int>(p.y), 0, shown.height - 1));
        };
        // The fill right of its label, its ring just inside the ring's rect, and the picture a
        // little above and below: the button's edge reads where either the fill or its ring
        // stands out from what lies around it.
        const float h = rect->max.y - rect->min.y;
        const glm::vec2 inside(rect->max.x - 0.1f * (rect->max.x - rect->min.x), 0.5f * (rect->min.y + rect->max.y));
        const engine::Color filled = pixelAt(inside);
        const engine::Color ring = pixelAt({inside.x - 60.0f, rect->max.y - 0.03f * h});
        const auto edge = [&](engine::Color around) {
            return std::max(engine::Legibility::contrast(filled, around), engine::Legibility::contrast(ring, around));
        };
        const engine::Color above = pixelAt({inside.x - 60.0f, rect->max.y + 0.2f * h});
        const engine::Color below = pixelAt({inside.x - 60.0f, rect->min.y - 0.2f * h});
        const float c = std::min({edge(above), edge(below), engine::Legibility::contrast(filled, ring)});
        if (c < 3.0f) {
            ++failures;
            report << themes[theme].value("name", "built-in") << ": the offer's fill reads " << c << ":1 against its surroundings\n";
        }
    }
    EXPECT_EQ(failures, 0) << report.str();
}
