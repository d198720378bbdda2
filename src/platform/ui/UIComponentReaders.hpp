#pragma once
// Readers for the UI components in template files:
//   RectTransform { anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta: [x, y] }
//   Canvas        { referenceResolution: [w, h], matchWidthOrHeight: 0..1, sortOrder: int }
//   UIText        { text, color, fontSize, horizontalAlignment: "left"|"center"|"right",
//                   verticalAlignment: "top"|"middle"|"bottom", bold }
//   UIImage       { color, sprite, fillAmount: 0..1, fillMethod: "none"|"horizontal"|"vertical"|
//                   "radial360", fillOrigin: "left"|"right"|"bottom"|"top", fillClockwise, blocksTaps }
//   UIButton      { interactable }  (click handlers are bound in code, never in files)
//   Animator      { states: [{ name, duration, endEvent, next }], triggers: { trigger: state },
//                   defaultState, useUnscaledTime }
// Colours are "#RRGGBB"-style texts or [r, g, b(, a)] in 0..1. Every member is optional; an
// unknown member, a wrong type or a value out of range fails the file with a line naming it.

namespace engine {

class Resources;

class UIComponentReaders {
public:
    /// Registers the readers of RectTransform, Canvas, UIText, UIImage, UIButton and Animator.
    static void registerAll(Resources& resources);
};

/// Registers the UI component readers on `resources` (UIComponentReaders::registerAll).
inline void registerUiComponents(Resources& resources) { UIComponentReaders::registerAll(resources); }

}  // namespace engine
