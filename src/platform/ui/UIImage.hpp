#pragma once
// A coloured shape drawn in its object's rect. `sprite` names what to draw ("" a plain
// rectangle; "rounded", "circle", "diamond", "emoji-happy"... the renderer knows the names).
// The fill shows only part of the shape: a progress bar is a horizontal fill, a countdown
// ring a radial one.

#include <string>

#include "platform/core/Color.hpp"
#include "platform/core/Component.hpp"
#include "platform/ui/UIRect.hpp"

namespace engine {

/// How the visible part of a filled image grows with its fill amount.
enum class FillMethod { None, Horizontal, Vertical, Radial360 };
/// Where the fill starts: Left/Right for horizontal fills, Bottom/Top for vertical ones, and
/// the direction from the centre where a radial fill starts its sweep.
enum class FillOrigin { Left, Right, Bottom, Top };

class UIImage : public Cloneable<UIImage, Component> {
public:
    /// Colour (tint), alpha included.
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    /// The shape's name; empty for a plain rectangle.
    std::string sprite;
    /// How the fill amount cuts the shape; None shows it whole.
    FillMethod fillMethod = FillMethod::None;
    /// Where the fill starts.
    FillOrigin fillOrigin = FillOrigin::Left;
    /// Radial fills sweep clockwise (else counter-clockwise) from their origin.
    bool fillClockwise = true;
    /// A tap on this image stops here instead of reaching buttons drawn below it (a prompt's
    /// backdrop that must cover the screen under it).
    bool blocksTaps = false;
    /// For pictograms (icons, not panels or bars): the contrast (WCAG ratio) kept against what
    /// is drawn behind, by an outline where the colour alone falls short. 1 or less: none.
    float minimumContrast = 3.0f;

    /// The visible fraction, 0 to 1.
    float fillAmount() const { return fillAmount_; }
    /// Sets the visible fraction, clamped to 0..1; NaN is taken as 0.
    void setFillAmount(float amount);
    /// The part of `rect` a horizontal or vertical fill shows; the whole rect for the other
    /// methods (a radial fill cuts an angle, which the renderer draws).
    UIRect filledRect(const UIRect& rect) const;

private:
    float fillAmount_ = 1.0f;
};

}  // namespace engine
