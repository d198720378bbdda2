#include "platform/ui/UILayout.hpp"

#include <vector>

#include "platform/core/GameObject.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"

namespace engine {

namespace {
// The canvas covers the window; in canvas units that is the window divided by the scale.
UIRect canvasUnits(const Canvas& canvas, glm::vec2 windowSize, float& scale) {
    scale = canvas.scaleFor(windowSize);
    return UIRect{{0.0f, 0.0f}, windowSize / scale};
}
}  // namespace

Canvas* UILayout::rootCanvas(const GameObject& object) {
    Canvas* root = nullptr;
    for (const GameObject* o = &object; o != nullptr; o = o->parent()) {
        if (auto* canvas = o->getComponent<Canvas>()) root = canvas;
    }
    return root;
}

UIRect UILayout::childRect(const GameObject& child, const UIRect& parentRect) {
    const auto* rect = child.getComponent<RectTransform>();
    return rect != nullptr ? rect->rectIn(parentRect) : parentRect;
}

std::optional<UIRect> UILayout::screenRect(const GameObject& object, glm::vec2 windowSize) {
    const Canvas* canvas = rootCanvas(object);
    if (canvas == nullptr) return std::nullopt;
    // The chain from just below the root canvas down to the object, laid out top-down.
    std::vector<const GameObject*> chain;
    for (const GameObject* o = &object; o != &canvas->gameObject(); o = o->parent()) chain.push_back(o);
    float scale = 1.0f;
    UIRect rect = canvasUnits(*canvas, windowSize, scale);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) rect = childRect(**it, rect);
    return rect.scaled(scale);
}

void UILayout::forEachRect(const Canvas& canvas, glm::vec2 windowSize, const Visitor& visit) {
    GameObject& root = canvas.gameObject();
    if (!canvas.isActiveAndEnabled()) return;
    float scale = 1.0f;
    const UIRect rect = canvasUnits(canvas, windowSize, scale);
    visitTree(root, rect, scale, visit);
}

void UILayout::visitTree(GameObject& object, const UIRect& rectInUnits, float scale, const Visitor& visit) {
    visit(object, rectInUnits.scaled(scale));
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        GameObject& child = object.child(i);
        // An object destroyed this frame is still there until the frame ends, but is gone
        // for the player already.
        if (!child.activeSelf() || child.isBeingDestroyed()) continue;
        visitTree(child, childRect(child, rectInUnits), scale, visit);
    }
}

}  // namespace engine
