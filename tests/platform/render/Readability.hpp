#pragma once
// How well a text or an icon stands out on a rendered picture, by WCAG 2's contrast ratio.
//
// Two pictures of the same frame are compared: one as drawn, one with the element (and
// everything of its kind) hidden. Where they differ is the element's ink. Its fill is the ink
// close to the element's own colour; what the eye compares the fill with is the picture just
// around it — the background, or an outline or shadow when the element has one. The ratio is
// the median, over the fill's edge, of the fill against the picture a few pixels outside it.

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Color.hpp"
#include "platform/render/Screenshot.hpp"
#include "platform/ui/UIRect.hpp"

namespace test_support {

class Readability {
public:
    /// WCAG relative luminance of an sRGB colour.
    static float luminance(engine::Color c) {
        auto channel = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
        return 0.2126f * channel(c.x) + 0.7152f * channel(c.y) + 0.0722f * channel(c.z);
    }
    /// WCAG contrast ratio, 1 (none) to 21 (black on white).
    static float ratio(float la, float lb) { return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f); }
    static float ratio(engine::Color a, engine::Color b) { return ratio(luminance(a), luminance(b)); }

    /// The contrast of the element of colour `fill` (alpha included) inside `rect` (window
    /// pixels, y up) in `shown`, given `hidden` (the same frame without it). Pixels within
    /// `tolerance` of the fill count as fill (an icon's lighter and darker facets are its own);
    /// the surroundings are read `step` pixels out (past the soft edge of large glyphs).
    /// 1 when it left no mark.
    static float contrast(const engine::Image& shown, const engine::Image& hidden, engine::UIRect rect, engine::Color fill,
                          float tolerance = 0.1f, int step = 2) {
        const Box box = clampedBox(shown, rect);
        if (box.empty()) return 1.0f;
        std::vector<float> ratios;
        int inked = 0;
        std::vector<float> around;
        for (int y = box.y0; y < box.y1; ++y) {
            for (int x = box.x0; x < box.x1; ++x) {
                if (distance(shown.pixel(x, y), hidden.pixel(x, y)) < 0.03f) continue;
                ++inked;
                const engine::Color drawn = over(fill, hidden.pixel(x, y));
                if (distance(shown.pixel(x, y), drawn) > 0.1f) continue;
                around.clear();
                sampleAround(shown, x, y, drawn, tolerance, step, around);
                for (float l : around) ratios.push_back(ratio(luminance(drawn), l));
            }
        }
        // Nothing drawn, or a fill that nowhere differs from its surroundings.
        if (inked == 0 || ratios.empty()) return 1.0f;
        std::nth_element(ratios.begin(), ratios.begin() + static_cast<long>(ratios.size() / 2), ratios.end());
        return ratios[ratios.size() / 2];
    }

private:
    struct Box {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // rows counted from the top
        bool empty() const { return x1 <= x0 || y1 <= y0; }
    };
    static Box clampedBox(const engine::Image& image, engine::UIRect rect) {
        Box b;
        b.x0 = std::max(0, static_cast<int>(std::floor(rect.min.x)) - 4);
        b.x1 = std::min(image.width, static_cast<int>(std::ceil(rect.max.x)) + 4);
        b.y0 = std::max(0, image.height - static_cast<int>(std::ceil(rect.max.y)) - 4);
        b.y1 = std::min(image.height, image.height - static_cast<int>(std::floor(rect.min.y)) + 4);
        return b;
    }
    static engine::Color over(engine::Color top, engine::Color bottom) {
        return engine::Color(glm::mix(glm::vec3(bottom), glm::vec3(top), top.w), 1.0f);
    }
    static float distance(engine::Color a, engine::Color b) {
        const glm::vec3 d = glm::abs(glm::vec3(a) - glm::vec3(b));
        return std::max({d.x, d.y, d.z});
    }
    /// The picture `step` pixels out from fill pixel (x, y) in the eight directions, where it
    /// is not fill itself.
    static void sampleAround(const engine::Image& image, int x, int y, engine::Color fill, float tolerance, int step,
                             std::vector<float>& out) {
        for (int dy = -step; dy <= step; dy += step) {
            for (int dx = -step; dx <= step; dx += step) {
                if (dx == 0 && dy == 0) continue;
                const int sx = x + dx;
                const int sy = y + dy;
                if (sx < 0 || sy < 0 || sx >= image.width || sy >= image.height) continue;
                const engine::Color c = image.pixel(sx, sy);
                if (distance(c, fill) > tolerance) out.push_back(luminance(c));
            }
        }
    }
};

}  // namespace test_support
