#pragma once
// Screen rects of UI objects. A UI tree hangs from a root canvas (the outermost object with a
// Canvas); each object below is placed by its RectTransform inside its parent's rect, and an
// object without one simply covers its parent's rect. A canvas nested inside another tree is
// laid out like any other object there. Rects are in window pixels, origin bottom-left, y up.
// The objects' Transform scale plays no part: animated scale is the renderer's business.

#include <functional>
#include <optional>

#include <glm/vec2.hpp>

#include "platform/ui/UIRect.hpp"

namespace engine {

class Canvas;
class GameObject;

class UILayout {
public:
    /// Called with each object of a UI tree and its rect in window pixels.
    using Visitor = std::function<void(GameObject& object, const UIRect& screenRect)>;

    /// The root canvas `object` belongs to (the outermost Canvas on it or its ancestors), or
    /// nullptr when it is in no UI tree.
    static Canvas* rootCanvas(const GameObject& object);
    /// The rect `object` covers in a window of `windowSize` pixels, or nullopt when it is in no
    /// UI tree. Active or not: hidden panels have a place too.
    static std::optional<UIRect> screenRect(const GameObject& object, glm::vec2 windowSize);
    /// Visits the canvas's object and its active descendants in drawing order (parents before
    /// children, earlier siblings first: what comes later is drawn on top). Nothing when the
    /// canvas is disabled or its object inactive.
    static void forEachRect(const Canvas& canvas, glm::vec2 windowSize, const Visitor& visit);
    /// A window position with y going down from the top (as windows report pointers) turned
    /// into the layout's y-up pixels.
    static glm::vec2 fromWindowPoint(glm::vec2 windowPoint, glm::vec2 windowSize) {
        return {windowPoint.x, windowSize.y - windowPoint.y};
    }

private:
    static UIRect childRect(const GameObject& child, const UIRect& parentRect);
    static void visitTree(GameObject& object, const UIRect& rectInUnits, float scale, const Visitor& visit);
};

}  // namespace engine
