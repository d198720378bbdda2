#include "platform/ui/RectTransform.hpp"

namespace engine {

UIRect RectTransform::rectIn(const UIRect& parentRect) const {
    const glm::vec2 parentSize = parentRect.size();
    const glm::vec2 lowAnchor = parentRect.min + parentSize * anchorMin;
    const glm::vec2 highAnchor = parentRect.min + parentSize * anchorMax;
    const glm::vec2 size = (highAnchor - lowAnchor) + sizeDelta;
    // The pivot's reference point moves between the anchors as the pivot does, so a
    // stretched rect with a zero offset lines up with its anchors whatever its pivot.
    const glm::vec2 pivotPoint = lowAnchor + (highAnchor - lowAnchor) * pivot + anchoredPosition;
    const glm::vec2 min = pivotPoint - size * pivot;
    return UIRect{min, min + size};
}

void RectTransform::stretch() {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    anchoredPosition = {0.0f, 0.0f};
    sizeDelta = {0.0f, 0.0f};
}

}  // namespace engine
