#pragma once
// Where a UI object sits inside its parent's rect, in reference-canvas units. The anchors are
// fractions of the parent rect (0,0 bottom-left, 1,1 top-right); with both anchors at one
// point the object has a fixed size (sizeDelta) placed at anchoredPosition from that point,
// and with the anchors apart it stretches with the parent, sizeDelta adding to the stretch.
// The pivot (a fraction of the object's own rect) is the point anchoredPosition places.

#include <glm/vec2.hpp>

#include "platform/core/Component.hpp"
#include "platform/ui/UIRect.hpp"

namespace engine {

class RectTransform : public Cloneable<RectTransform, Component> {
public:
    /// Lower-left anchor, fractions of the parent rect.
    glm::vec2 anchorMin{0.5f, 0.5f};
    /// Upper-right anchor, fractions of the parent rect.
    glm::vec2 anchorMax{0.5f, 0.5f};
    /// The point of this rect that anchoredPosition places, fractions of this rect.
    glm::vec2 pivot{0.5f, 0.5f};
    /// Offset of the pivot from the anchors' reference point, in canvas units.
    glm::vec2 anchoredPosition{0.0f, 0.0f};
    /// Size added to the distance between the anchors, in canvas units.
    glm::vec2 sizeDelta{100.0f, 100.0f};

    /// This object's rect inside `parentRect` (both in the same units).
    UIRect rectIn(const UIRect& parentRect) const;
    /// Sets both anchors to `anchor` (a fixed-size rect placed from that point).
    void setAnchor(glm::vec2 anchor) { anchorMin = anchorMax = anchor; }
    /// Stretches over the whole parent: anchors at the corners, no size or offset of its own.
    void stretch();
};

}  // namespace engine
