/*
 * Keeps a scroll offset and a target page, and on each update places the pages from them. A press
 * inside the view starts a drag, during which offset_ follows the pointer; the release picks
 * target_, and settle() then closes offset_ on it. layout() runs last, turning the offset into the
 * content's position and switching off pages out of view. Offsets are in canvas units, so pointer
 * and screen measures go through unitsPerPixel() first.
 */
#include "platform/ui/PagedScrollView.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/device/Device.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UIButton.hpp"
#include "platform/ui/UILayout.hpp"

namespace engine {

namespace {
constexpr glm::vec2 fallbackScreen{1080.0f, 1920.0f};
constexpr float fallbackPageWidth = 1080.0f;
// Closer than this (canvas units) to its page, the content rests on it.
constexpr float restDistance = 0.5f;
// How far past the first or last page a drag may pull the content, in pages.
constexpr float overscroll = 0.25f;
}  // namespace

GameObject* PagedScrollView::content() const { return gameObject().childOrNull(0); }

int PagedScrollView::pageCount() const {
    const GameObject* c = content();
    return c != nullptr ? static_cast<int>(c->childCount()) : 0;
}

// Without pages the upper bound stays 0 rather than -1, since std::clamp needs ordered bounds; the
// answer is then page 0.
int PagedScrollView::clampPage(int page) const { return std::clamp(page, 0, std::max(0, pageCount() - 1)); }

float PagedScrollView::maxOffset() const {
    return static_cast<float>(std::max(0, pageCount() - 1)) * effectivePageWidth();
}

int PagedScrollView::currentPage() const {
    if (!dragging_) return target_;
    const float width = effectivePageWidth();
    return clampPage(static_cast<int>(std::lround(offset_ / width)));
}

void PagedScrollView::moveTo(int page) { target_ = clampPage(page); }

void PagedScrollView::jumpTo(int page) {
    target_ = clampPage(page);
    offset_ = static_cast<float>(target_) * effectivePageWidth();
    layout();
}

bool PagedScrollView::settled() const {
    // Exact comparison works because settle() and jumpTo() assign this same product to offset_ on
    // arrival.
    return !dragging_ && offset_ == static_cast<float>(target_) * effectivePageWidth();
}

glm::vec2 PagedScrollView::screenSize() const {
    const auto* device = world().service<Device>();
    const glm::vec2 size = device != nullptr ? device->screenSize() : fallbackScreen;
    return size.x > 0.0f && size.y > 0.0f ? size : fallbackScreen;
}

float PagedScrollView::unitsPerPixel() const {
    const Canvas* canvas = UILayout::rootCanvas(gameObject());
    return canvas != nullptr ? 1.0f / canvas->scaleFor(screenSize()) : 1.0f;
}

float PagedScrollView::effectivePageWidth() const {
    // Each source is used only when it is above zero, because callers divide by the result.
    if (pageWidth > 0.0f) return pageWidth;
    if (auto rect = UILayout::screenRect(gameObject(), screenSize()); rect && rect->size().x > 0.0f) {
        // The rect is in pixels: 540 pixels at a canvas scale of 0.5 make 1080 units.
        return rect->size().x * unitsPerPixel();
    }
    if (const auto* r = gameObject().getComponent<RectTransform>(); r != nullptr && r->sizeDelta.x > 0.0f) {
        return r->sizeDelta.x;
    }
    return fallbackPageWidth;
}

bool PagedScrollView::pointerInside() const {
    const glm::vec2 screen = screenSize();
    const auto rect = UILayout::screenRect(gameObject(), screen);
    // A view outside any canvas has no rect of its own: the whole screen drags it.
    if (!rect) return true;
    return rect->contains(UILayout::fromWindowPoint(world().input().pointerPosition(), screen));
}

float PagedScrollView::pointerX() const { return world().input().pointerPosition().x * unitsPerPixel(); }

void PagedScrollView::start() { jumpTo(startingPage); }

void PagedScrollView::update() {
    const Input& input = world().input();
    if (!dragging_ && input.pointerDown() && pointerInside()) beginDrag();
    // The last pointer movement is applied before the release is judged, and settling begins in
    // that same update.
    if (dragging_) {
        followPointer();
        if (!input.pointerHeld() || input.pointerUp()) endDrag();
    }
    if (!dragging_) settle(world().time().unscaledDeltaTime());
    layout();
}

// Ends a drag with no swipe test: the nearest page becomes the target, and offset_ stays where it
// was for settle() to close later.
void PagedScrollView::onDisable() {
    restoreButtons();
    if (dragging_) {
        dragging_ = false;
        target_ = clampPage(static_cast<int>(std::lround(offset_ / effectivePageWidth())));
    }
}

void PagedScrollView::beginDrag() {
    dragging_ = true;
    moved_ = false;
    dragStartX_ = pointerX();
    dragStartOffset_ = offset_;
    // A press while the content still glides counts a swipe from the page it was heading for.
    dragStartPage_ = target_;
    dragStartTime_ = world().time().unscaledTime();
}

void PagedScrollView::followPointer() {
    const float travelled = pointerX() - dragStartX_;
    // Once past the threshold the drag stays on, even if the pointer comes back; the content then
    // takes up the whole distance travelled, threshold included.
    if (!moved_ && std::abs(travelled) > dragThreshold) {
        moved_ = true;
        suspendButtons();
    }
    if (!moved_) return;
    // With three pages of 1080 the offset may run from -270 to 2430.
    const float slack = overscroll * effectivePageWidth();
    // Dragging the content right shows the pages to its left.
    offset_ = std::clamp(dragStartOffset_ - travelled, -slack, maxOffset() + slack);
}

void PagedScrollView::endDrag() {
    dragging_ = false;
    restoreButtons();
    const float travelled = pointerX() - dragStartX_;
    const double held = world().time().unscaledTime() - dragStartTime_;
    const bool fast = moved_ && held < static_cast<double>(fastSwipeThresholdTime) &&
                      std::abs(travelled) > fastSwipeThresholdDistance;
    // A swipe counts from the starting page, not the offset: 150 units left in 0.2 s from page 1
    // goes to page 2, though 1230 / 1080 rounds to 1.
    if (fast) {
        moveTo(dragStartPage_ + (travelled < 0.0f ? 1 : -1));
    } else {
        moveTo(static_cast<int>(std::lround(offset_ / effectivePageWidth())));
    }
}

void PagedScrollView::suspendButtons() {
    GameObject* c = content();
    if (c == nullptr) return;
    for (UIButton* button : c->getComponentsInChildren<UIButton>(true)) {
        // Buttons that were already off are not recorded, so restoreButtons() can't switch them
        // on.
        if (!button->interactable) continue;
        button->interactable = false;
        suspended_.emplace_back(button);
    }
}

void PagedScrollView::restoreButtons() {
    for (const Ref<UIButton>& button : suspended_) {
        if (button) button->interactable = true;
    }
    suspended_.clear();
}

void PagedScrollView::settle(float seconds) {
    const float goal = static_cast<float>(target_) * effectivePageWidth();
    // Capped at 1 so a long frame lands on the goal instead of overshooting: at rate 15, 0.1 s
    // gives 1.5, cut to 1.
    const float step = std::clamp(decelerationRate * seconds, 0.0f, 1.0f);
    offset_ += (goal - offset_) * step;
    // A NaN or infinite offset would never converge, so it is replaced by the goal.
    if (std::abs(goal - offset_) < restDistance || !std::isfinite(offset_)) offset_ = goal;
}

void PagedScrollView::layout() {
    GameObject* c = content();
    if (c == nullptr) return;
    const float width = effectivePageWidth();
    if (auto* r = c->getComponent<RectTransform>()) r->anchoredPosition.x = -offset_;
    for (std::size_t i = 0; i < c->childCount(); ++i) {
        GameObject& page = c->child(i);
        const float at = static_cast<float>(i) * width;
        if (auto* r = page.getComponent<RectTransform>()) r->anchoredPosition.x = at;
        // A page wholly outside the view is not drawn (nothing clips the UI, and a wider
        // window would show the neighbours) and can't be tapped.
        page.setActive(std::abs(at - offset_) < width);
    }
}

}  // namespace engine
