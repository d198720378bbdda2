// Taps reach buttons as a player's finger would: press and release over a button clicks it,
// sliding off before the release does not, and a tap on empty screen clicks nothing.

#include <gtest/gtest.h>

#include "platform/render/TapRouter.hpp"
#include "platform/ui/UIButton.hpp"
#include "platform/ui/UILayout.hpp"
#include "support/LevelFixture.hpp"

namespace {

class TapRouter : public test_support::LevelFixture {
protected:
    /// The pause button's centre in window pixels (y down) of a 540 × 960 window.
    glm::vec2 pauseButtonPoint() {
        const auto rect = engine::UILayout::screenRect(*level().pauseButton, window);
        EXPECT_TRUE(rect.has_value());
        return engine::UILayout::fromWindowPoint(rect->center(), window);
    }
    const glm::vec2 window{540.0f, 960.0f};
    engine::TapRouter taps;
};

TEST_F(TapRouter, PressAndReleaseOverAButtonClicksIt) {
    loadShippedLevel(0);
    session_->runFrames(2);
    const glm::vec2 p = pauseButtonPoint();
    taps.press(world(), p, window);
    ASSERT_NE(taps.pressedButton(), nullptr);
    EXPECT_TRUE(taps.pressedButton()->pressed());
    EXPECT_TRUE(taps.release(world(), p + glm::vec2(3.0f, 2.0f), window));
    EXPECT_TRUE(level().pauseMenu->activeSelf());
    EXPECT_FALSE(level().pauseButton->getComponent<engine::UIButton>()->pressed());
}

TEST_F(TapRouter, SlidingOffBeforeTheReleaseCancelsTheTap) {
    loadShippedLevel(0);
    session_->runFrames(2);
    const glm::vec2 p = pauseButtonPoint();
    taps.press(world(), p, window);
    EXPECT_FALSE(taps.release(world(), {270.0f, 600.0f}, window));
    EXPECT_FALSE(level().pauseMenu->activeSelf());
    EXPECT_EQ(taps.pressedButton(), nullptr);
}

TEST_F(TapRouter, ATapOnEmptyScreenClicksNothing) {
    loadShippedLevel(0);
    session_->runFrames(2);
    taps.press(world(), {270.0f, 600.0f}, window);
    EXPECT_EQ(taps.pressedButton(), nullptr);
    EXPECT_FALSE(taps.release(world(), {270.0f, 600.0f}, window));
    EXPECT_FALSE(level().pauseMenu->activeSelf());
}

}  // namespace
