/*
 * Measures how far apart two colours read and picks an outline to separate them: outlineFor()
 * tests candidates with contrast(), which compares the linearised, weighted channels from
 * luminance().
 */
#include "platform/ui/Legibility.hpp"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

namespace engine {

namespace {

float linear(float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); }

}  // namespace

float Legibility::luminance(Color c) {
    return 0.2126f * linear(c.x) + 0.7152f * linear(c.y) + 0.0722f * linear(c.z);
}

float Legibility::contrast(Color a, Color b) {
    const float la = luminance(a);
    const float lb = luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

Color Legibility::over(Color top, Color bottom) {
    const float a = std::clamp(top.w, 0.0f, 1.0f);
    return Color(glm::mix(glm::vec3(bottom), glm::vec3(top), a), 1.0f);
}

Color Legibility::outlineFor(Color fill, Color behind, float minimum) {
    // Alpha plays no part in this test, so translucent colours need flattening with over() first.
    if (minimum <= 1.0f || contrast(fill, behind) >= minimum) return transparentBlack;
    // Towards whichever end leaves the fill more room; a little past the minimum, so pixels
    // blended at the glyphs' edges still read.
    const glm::vec3 end = contrast(fill, Color(0, 0, 0, 1)) >= contrast(fill, Color(1, 1, 1, 1)) ? glm::vec3(0.0f)
                                                                                                   : glm::vec3(1.0f);
    const float wanted = minimum + 0.75f;
    // Starts 40% of the way to the end and stops at the first candidate that passes, the one
    // closest to the colour behind.
    for (float t = 0.4f; t < 1.0f; t += 0.1f) {
        const Color candidate(glm::mix(glm::vec3(behind), end, t), 1.0f);
        if (contrast(fill, candidate) >= wanted) return candidate;
    }
    // Reached when no mix passes, even if pure black or white falls short of `wanted` too.
    return Color(end, 1.0f);
}

}  // namespace engine
