#pragma once
// How far apart two colours read, by WCAG 2's contrast ratio, and the outline that makes a
// text or an icon read where its own colour is too close to what lies behind it. The outline
// is the colour behind pushed towards black or white, so it keeps that colour's hue.

#include "platform/core/Color.hpp"

namespace engine {

class Legibility {
public:
    /// WCAG relative luminance of a gamma-space colour (alpha ignored).
    static float luminance(Color c);
    /// WCAG contrast ratio: 1 for equal luminance, 21 for black against white.
    static float contrast(Color a, Color b);
    /// `top` drawn with its alpha over opaque `bottom`.
    static Color over(Color top, Color bottom);
    /// The outline `fill` needs over `behind` to reach `minimum`: transparent when the fill
    /// already reaches it (or `minimum` is 1 or less).
    static Color outlineFor(Color fill, Color behind, float minimum);
};

}  // namespace engine
