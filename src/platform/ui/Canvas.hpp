#pragma once
// The root of a UI tree. Its children are laid out on a reference canvas (1080 × 1920
// portrait by default) that is scaled to the window: the scale blends between matching the
// window's width and matching its height, so a portrait layout keeps its proportions on
// windows of another shape; or it expands, so the whole reference rect fits in any window.
// The canvas itself always covers the whole window.

#include <glm/vec2.hpp>

#include "platform/core/Component.hpp"

namespace engine {

/// How the reference canvas meets a window of another shape.
enum class ScreenMatchMode {
    /// Blend matching the width and the height by matchWidthOrHeight.
    MatchWidthOrHeight,
    /// The smaller of the two scales: the reference rect fits wholly inside the window, and
    /// the canvas grows beyond it along the window's longer side.
    Expand,
};

class Canvas : public Cloneable<Canvas, Component> {
public:
    /// The size the layout was made for, in canvas units.
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    /// 0 matches the window's width, 1 its height, values between blend (in log space).
    float matchWidthOrHeight = 0.5f;
    /// Canvases with a higher sort order are drawn, and tapped, on top of lower ones.
    int sortOrder = 0;

    /// Pixels per canvas unit for a window of `windowSize` pixels; 1 when the window or the
    /// reference resolution has no area.
    float scaleFor(glm::vec2 windowSize) const;
};

}  // namespace engine
