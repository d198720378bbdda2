#pragma once
// A horizontal scroll view that rests on whole pages. Its object's first child is the content;
// every child of the content is one page, and the view lays the pages side by side, one view
// width apart (page i at x = i × page width; the pages' other placement is left as it is).
//
// The primary pointer drags the content when it goes down inside the view's rect. On release
// the view snaps to the nearest page, or, after a fast swipe (more than the threshold distance
// within the threshold time), moves one page in the swipe's direction. The content then closes
// on its page at the deceleration rate (the fraction of the remaining distance covered per
// second, as a rate: 15 closes three quarters of it in about 0.1 s). moveTo() does the same
// for a page chosen by code, clamped to the pages there are.
//
// A press that turns into a drag must not also tap what lies under it: while a drag is on,
// the buttons inside the content are made non-interactable, so the release that ends the drag
// clicks nothing; they are given back when the view sees the release.
//
// Distances are in canvas units (the reference canvas), times in real seconds, so a paused
// game still scrolls. Pointer positions come from engine::Input in window pixels, turned into
// canvas units with the screen size the Device reports (1080 × 1920 when there is no Device).

#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/Behaviour.hpp"
#include "platform/core/Ref.hpp"

namespace engine {

class GameObject;
class UIButton;

class PagedScrollView : public Cloneable<PagedScrollView, Behaviour> {
public:
    /// The page shown when the view starts (clamped to the pages there are then).
    int startingPage = 0;
    /// A release within this many seconds of the press can be a fast swipe.
    float fastSwipeThresholdTime = 0.3f;
    /// A fast swipe covers more than this many canvas units.
    float fastSwipeThresholdDistance = 100.0f;
    /// How fast the content closes on its page, per second (see the note at the top).
    float decelerationRate = 15.0f;
    /// Width of a page in canvas units; 0 takes the view's own width.
    float pageWidth = 0.0f;
    /// Canvas units the pointer must travel before a press becomes a drag (smaller moves are taps).
    float dragThreshold = 20.0f;

    /// The page the view rests on or is heading for; while dragging, the page nearest the
    /// content's position.
    int currentPage() const;
    /// Number of pages (children of the content); 0 without content.
    int pageCount() const;
    /// Moves smoothly to `page`, clamped to 0..pageCount() − 1.
    void moveTo(int page);
    /// Shows `page` (clamped) at once, without moving there.
    void jumpTo(int page);
    /// How far the content is scrolled, in canvas units (page i rests at i × page width).
    float scrollOffset() const { return offset_; }
    /// The page width in use, in canvas units.
    float effectivePageWidth() const;
    /// Whether the pointer is dragging the content now.
    bool dragging() const { return dragging_; }
    /// Whether the content rests on its page.
    bool settled() const;
    /// The content (first child), or nullptr.
    GameObject* content() const;

protected:
    void start() override;
    void update() override;
    void onDisable() override;

private:
    glm::vec2 screenSize() const;
    float unitsPerPixel() const;
    bool pointerInside() const;
    float pointerX() const;
    void beginDrag();
    void followPointer();
    void endDrag();
    void suspendButtons();
    void restoreButtons();
    void settle(float seconds);
    void layout();
    float maxOffset() const;
    int clampPage(int page) const;

    int target_ = 0;
    float offset_ = 0.0f;
    bool dragging_ = false;
    bool moved_ = false;
    float dragStartX_ = 0.0f;
    float dragStartOffset_ = 0.0f;
    int dragStartPage_ = 0;
    double dragStartTime_ = 0.0;
    std::vector<Ref<UIButton>> suspended_;
};

}  // namespace engine
