// Rect layout: anchors (centred, stretched, corners), pivot and offsets inside a parent rect,
// and screen rects of nested objects through their canvas at the window's scale.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "UiFixture.hpp"
#include "platform/ui/UILayout.hpp"

namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::UILayout;
using engine::UIRect;
using ui_test::UiFixture;

// Checks rect layout at two levels. A table drives one RectTransform against a given parent rect,
// with no canvas involved; then a small canvas tree, built once per test by a fixture, is resolved
// to window pixels through UILayout, both for single objects and by a walk over the whole canvas.
// This helper compares the corners for both levels. A last test covers the conversion of window
// points.
void expectRect(const UIRect& got, const UIRect& want) {
    EXPECT_FLOAT_EQ(got.min.x, want.min.x);
    EXPECT_FLOAT_EQ(got.min.y, want.min.y);
    EXPECT_FLOAT_EQ(got.max.x, want.max.x);
    EXPECT_FLOAT_EQ(got.max.y, want.max.y);
}

struct LayoutCase {
    std::string what;
    UIRect parent;
    glm::vec2 anchorMin, anchorMax, pivot, position, size;
    UIRect want;
    friend void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.what; }
};

class RectInTest : public UiFixture, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(RectInTest, PlacesTheRectInsideItsParent) {
    const LayoutCase& c = GetParam();
    auto& r = world.createObject("o").addComponent<RectTransform>();
    r.anchorMin = c.anchorMin;
    r.anchorMax = c.anchorMax;
    r.pivot = c.pivot;
    r.anchoredPosition = c.position;
    r.sizeDelta = c.size;
    // The size is the anchor span plus sizeDelta, and the pivot is the point of the rect that the
    // position moves. For topLeftCorner the anchor is (0, 2000), moved by (20, -30) to (20, 1970);
    // pivot (0, 1) makes that the top-left corner, so 100 × 50 spans (20, 1920) to (120, 1970).
    expectRect(r.rectIn(c.parent), c.want);
}

// Y grows upwards, so anchors at y = 1 sit on the top edge at 2000. The sides differ so that
// swapped axes would show.
const UIRect screen{{0, 0}, {1000, 2000}};

INSTANTIATE_TEST_SUITE_P(
    Anchors, RectInTest,
    ::testing::Values(
        LayoutCase{"centred", screen, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 100}, {{400, 950}, {600, 1050}}},
        LayoutCase{"centredMoved", screen, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {10, -20}, {200, 100}, {{410, 930}, {610, 1030}}},
        LayoutCase{"pivotBottomLeft", screen, {.5f, .5f}, {.5f, .5f}, {0, 0}, {0, 0}, {200, 100}, {{500, 1000}, {700, 1100}}},
        LayoutCase{"stretchedWhole", screen, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, screen},
        LayoutCase{"stretchedInset", screen, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-40, -60}, {{20, 30}, {980, 1970}}},
        LayoutCase{"stretchedMoved", screen, {0, 0}, {1, 1}, {0, 0}, {5, 5}, {0, 0}, {{5, 5}, {1005, 2005}}},
        LayoutCase{"topBar", screen, {0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 150}, {{0, 1850}, {1000, 2000}}},
        LayoutCase{"topLeftCorner", screen, {0, 1}, {0, 1}, {0, 1}, {20, -30}, {100, 50}, {{20, 1920}, {120, 1970}}},
        LayoutCase{"bottomRightCorner", screen, {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {100, 50}, {{890, 10}, {990, 60}}},
        LayoutCase{"insideOffsetParent", {{100, 200}, {500, 600}}, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 100},
                   {{250, 350}, {350, 450}}},
        LayoutCase{"leftHalfOfOffsetParent", {{100, 200}, {500, 600}}, {0, 0}, {.5f, 1}, {.5f, .5f}, {0, 0}, {0, 0},
                   {{100, 200}, {300, 600}}}),
    [](const auto& info) { return info.param.what; });

class ScreenRectTest : public UiFixture {
protected:
    // Canvas → panel stretched 40 units in from every edge → a 100-unit square in the panel's
    // top-right corner, 20 units in; the square hangs under a plain group with no rect.
    ScreenRectTest() : root(canvas()), panel(world.createObject("Panel", &root.gameObject())) {
        panel.addComponent<RectTransform>().stretch();
        // sizeDelta is the total change across both sides, so -80 takes 40 units off each edge.
        panel.getComponent<RectTransform>()->sizeDelta = {-80, -80};
        GameObject& group = world.createObject("Group", &panel);
        corner = &world.createObject("Corner", &group);
        auto& r = corner->addComponent<RectTransform>();
        r.setAnchor({1, 1});
        r.pivot = {1, 1};
        r.anchoredPosition = {-20, -20};
        r.sizeDelta = {100, 100};
    }

    // Declared before panel because members initialise in declaration order and panel's
    // initialiser uses root.
    engine::Canvas& root;
    GameObject& panel;
    GameObject* corner = nullptr;
};

TEST_F(ScreenRectTest, NestedRectsFollowTheirParentsAtTheWindowScale) {
    // 540 × 960 is half the reference: canvas units map to half a pixel.
    expectRect(*UILayout::screenRect(panel, {540, 960}), {{20, 20}, {520, 940}});
    // In canvas units the panel ends at (1040, 1880), so the corner's top right is (1020, 1860)
    // and its bottom left (920, 1760); half of those gives these pixels.
    expectRect(*UILayout::screenRect(*corner, {540, 960}), {{460, 880}, {510, 930}});
    expectRect(*UILayout::screenRect(*corner, {1080, 1920}), {{920, 1760}, {1020, 1860}});
    // The canvas itself covers the window whatever its scale.
    expectRect(*UILayout::screenRect(root.gameObject(), {540, 960}), {{0, 0}, {540, 960}});
}

TEST_F(ScreenRectTest, LandscapeWindowKeepsCornersInTheCorners) {
    // 1920 × 1080 at match 0.5 scales by 1: the canvas is 1920 units wide and 1080 tall.
    expectRect(*UILayout::screenRect(*corner, {1920, 1080}), {{1760, 920}, {1860, 1020}});
}

TEST_F(ScreenRectTest, HiddenObjectsHaveARectButObjectsOutsideAnyCanvasHaveNone) {
    panel.setActive(false);
    // Being hidden affects visiting, not layout, so a rect can be asked for before an object is
    // shown.
    EXPECT_TRUE(UILayout::screenRect(*corner, {540, 960}).has_value());
    EXPECT_FALSE(UILayout::screenRect(world.createObject("Loose"), {540, 960}).has_value());
}

TEST_F(ScreenRectTest, VisitsActiveObjectsInDrawingOrderWithTheSameRects) {
    GameObject& hidden = rect("Hidden", root.gameObject(), {.5f, .5f}, {0, 0}, {10, 10});
    // UnderHidden stays active itself, so its absence from the order shows that an inactive parent
    // cuts off its whole subtree.
    rect("UnderHidden", hidden, {.5f, .5f}, {0, 0}, {10, 10});
    hidden.setActive(false);
    rect("Last", root.gameObject(), {.5f, .5f}, {0, 0}, {10, 10});

    std::vector<std::string> order;
    UILayout::forEachRect(root, {540, 960}, [&](GameObject& o, const UIRect& r) {
        order.push_back(o.name());
        expectRect(r, *UILayout::screenRect(o, {540, 960}));
    });
    // Parents come before their children and a subtree is finished before the next sibling, so
    // Last is drawn on top. Group is visited although it has no RectTransform.
    EXPECT_THAT(order, ::testing::ElementsAre("Canvas", "Panel", "Group", "Corner", "Last"));

    root.gameObject().setActive(false);
    int visited = 0;
    UILayout::forEachRect(root, {540, 960}, [&](GameObject&, const UIRect&) { ++visited; });
    EXPECT_EQ(visited, 0);
}

// Window points count y down from the top, so y = 0 becomes the full height, 960, while x is
// unchanged.
TEST(UILayoutPoint, WindowPointsTurnYUp) {
    const glm::vec2 p = UILayout::fromWindowPoint({10, 0}, {540, 960});
    EXPECT_FLOAT_EQ(p.x, 10.0f);
    EXPECT_FLOAT_EQ(p.y, 960.0f);
}

}  // namespace
