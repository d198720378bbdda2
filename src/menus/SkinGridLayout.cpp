#include "menus/SkinGridLayout.hpp"

#include <algorithm>

#include "platform/core/GameObject.hpp"
#include "platform/ui/RectTransform.hpp"

namespace quorbel {

glm::vec2 SkinGridLayout::cellPosition(int index) const {
    const int perRow = std::max(1, columns);
    const int column = index % perRow;
    const int row = index / perRow;
    // Three rows of three centred on the page: the middle cell sits at the page's centre.
    const float firstColumn = -0.5f * static_cast<float>(perRow - 1);
    return {(firstColumn + static_cast<float>(column)) * cellSpacing.x, (1.0f - static_cast<float>(row)) * cellSpacing.y};
}

void SkinGridLayout::arrange() {
    engine::GameObject& page = gameObject();
    for (std::size_t i = 0; i < page.childCount(); ++i) {
        if (auto* r = page.child(i).getComponent<engine::RectTransform>()) r->anchoredPosition = cellPosition(static_cast<int>(i));
    }
}

}  // namespace quorbel
