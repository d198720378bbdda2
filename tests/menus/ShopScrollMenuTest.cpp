// The shop's paged scroll view driven by the pointer, as the window feeds it: drags snap to the
// nearest page, fast swipes move one page, the content decelerates onto its page, pages are
// clamped, and a drag never taps the skin it started on.

#include <gtest/gtest.h>

#include <ostream>

#include "MenuFixture.hpp"
#include "platform/ui/PagedScrollView.hpp"
#include "platform/ui/RectTransform.hpp"

namespace {

// Window pixels (y down) on the grid, at the reference size the headless device reports.
constexpr float rowY = 960.0f;

class ShopScrollMenu : public menu_test::MenuFixture {
protected:
    void SetUp() override {
        openShop([](quorbel::GameManager& gm) { gm.setPlayerSkinIndex(0b11); });
        view = shop().skinScrollContainer->getComponent<engine::PagedScrollView>();
        ASSERT_NE(view, nullptr);
        ASSERT_FLOAT_EQ(view->effectivePageWidth(), 1080.0f);
    }

    /// Presses at `fromX`, moves to `toX` in `steps` frames and releases there.
    void drag(float fromX, float toX, int steps) {
        engine::Input& input = world().input();
        input.pressPointer({fromX, rowY});
        session_->runFrames(1);
        for (int i = 1; i <= steps; ++i) {
            input.movePointer({fromX + (toX - fromX) * static_cast<float>(i) / static_cast<float>(steps), rowY});
            session_->runFrames(1);
        }
        input.releasePointer({toX, rowY});
        session_->runFrames(1);
    }
    void settle() {
        for (int i = 0; i < 120 && !view->settled(); ++i) session_->runFrames(1);
        ASSERT_TRUE(view->settled());
    }
    float contentX() { return shop().skinScrollContainer->child(0).getComponent<engine::RectTransform>()->anchoredPosition.x; }

    engine::PagedScrollView* view = nullptr;
};

TEST_F(ShopScrollMenu, AFastSwipeMovesOnePageEachWay) {
    drag(900.0f, 400.0f, 5);  // 500 units in 0.1 s
    EXPECT_EQ(view->currentPage(), 1);
    settle();
    EXPECT_FLOAT_EQ(contentX(), -1080.0f);
    EXPECT_FLOAT_EQ(shop().skinScrollContainer->child(0).child(1).getComponent<engine::RectTransform>()->anchoredPosition.x,
                    1080.0f);
    drag(300.0f, 800.0f, 5);
    EXPECT_EQ(view->currentPage(), 0);
    settle();
    EXPECT_FLOAT_EQ(contentX(), 0.0f);
}

struct DragCase {
    float distance;
    int steps;
    int page;
};

std::ostream& operator<<(std::ostream& out, const DragCase& c) {
    return out << c.distance << " units in " << c.steps << " frames";
}

class ShopDrag : public ShopScrollMenu, public ::testing::WithParamInterface<DragCase> {};

TEST_P(ShopDrag, ASlowOrShortDragSnapsToTheNearestPage) {
    drag(950.0f, 950.0f - GetParam().distance, GetParam().steps);
    EXPECT_EQ(view->currentPage(), GetParam().page);
    settle();
    EXPECT_FLOAT_EQ(view->scrollOffset(), 1080.0f * static_cast<float>(GetParam().page));
}

INSTANTIATE_TEST_SUITE_P(Table, ShopDrag,
                         ::testing::Values(DragCase{400.0f, 60, 0},   // slow, under half a page: back
                                           DragCase{700.0f, 60, 1},   // slow, past half a page: on
                                           DragCase{90.0f, 3, 0},     // quick but not far enough to swipe
                                           DragCase{-400.0f, 3, 0},   // a swipe past the first page
                                           DragCase{800.0f, 4, 1}));  // a long fast swipe

TEST_F(ShopScrollMenu, TheContentDeceleratesOntoItsPageWithoutOvershooting) {
    view->moveTo(1);
    float last = view->scrollOffset();
    int frames = 0;
    while (!view->settled() && frames < 200) {
        session_->runFrames(1);
        ++frames;
        const float now = view->scrollOffset();
        EXPECT_GE(now, last);
        EXPECT_LE(now, 1080.0f);
        last = now;
    }
    EXPECT_TRUE(view->settled());
    // Quick at first, then slowing: three quarters of the way in about a tenth of a second.
    EXPECT_GT(frames, 10);
    EXPECT_LT(frames, 60);
}

TEST_F(ShopScrollMenu, MoveToIsClampedToThePages) {
    view->moveTo(5);
    EXPECT_EQ(view->currentPage(), 1);
    view->moveTo(-3);
    EXPECT_EQ(view->currentPage(), 0);
    view->jumpTo(9);
    EXPECT_EQ(view->currentPage(), 1);
    EXPECT_FLOAT_EQ(view->scrollOffset(), 1080.0f);
}

TEST_F(ShopScrollMenu, ADragDoesNotTapTheSkinItStartedOn) {
    auto& button = *shop().skinScrollContainer->child(0).child(0).child(1).child(4).getComponent<engine::UIButton>();
    engine::Input& input = world().input();
    input.pressPointer({540.0f, rowY});
    session_->runFrames(1);
    input.movePointer({500.0f, rowY});
    session_->runFrames(1);
    EXPECT_TRUE(view->dragging());
    // The window clicks on release before the next frame: the skin must not take it.
    input.releasePointer({500.0f, rowY});
    EXPECT_FALSE(button.click());
    session_->runFrames(1);
    EXPECT_FALSE(view->dragging());
    EXPECT_TRUE(button.click());
    EXPECT_EQ(quorbel::GameManager::manager->playerIndex, 1);
}

TEST_F(ShopScrollMenu, ATapWithoutMovingLeavesTheSkinsTappable) {
    auto& button = *shop().skinScrollContainer->child(0).child(0).child(1).child(4).getComponent<engine::UIButton>();
    engine::Input& input = world().input();
    input.pressPointer({540.0f, rowY});
    session_->runFrames(1);
    input.movePointer({530.0f, rowY});
    session_->runFrames(1);
    input.releasePointer({530.0f, rowY});
    EXPECT_TRUE(button.click());
    session_->runFrames(1);
    EXPECT_EQ(view->currentPage(), 0);
}

TEST_F(ShopScrollMenu, APressOutsideTheGridDoesNotScroll) {
    drag(900.0f, 200.0f, 4);  // same swipe, but on the title row
    engine::Input& input = world().input();
    input.pressPointer({900.0f, 150.0f});
    session_->runFrames(1);
    input.movePointer({200.0f, 150.0f});
    session_->runFrames(1);
    EXPECT_FALSE(view->dragging());
    input.releasePointer({200.0f, 150.0f});
    session_->runFrames(1);
    EXPECT_EQ(view->currentPage(), 1);  // from the first swipe only
}

}  // namespace
