// A screen fade starts in its colour, fades out over its seconds of real time whatever the
// game clock does, and then switches its object off.

#include <gtest/gtest.h>

#include "UiFixture.hpp"
#include "platform/ui/ScreenFade.hpp"
#include "platform/ui/UIImage.hpp"

namespace {

using ui_test::UiFixture;

TEST_F(UiFixture, AScreenFadeOpensTheScreenOverItsSecondsOfRealTime) {
    engine::GameObject& fade = world.createObject("Fade");
    auto& image = fade.addComponent<engine::UIImage>();
    auto& effect = fade.addComponent<engine::ScreenFade>();
    effect.seconds = 0.3f;
    world.time().setTimeScale(0.0f);  // a paused game still fades in
    frames(9);
    EXPECT_NEAR(image.color.w, 0.5f, 0.02f);
    EXPECT_EQ(glm::vec3(image.color), glm::vec3(0.0f));
    frames(8);
    EXPECT_TRUE(fade.activeSelf());
    EXPECT_LT(image.color.w, 0.1f);
    frames(2);
    EXPECT_FALSE(fade.activeSelf());
    EXPECT_EQ(image.color.w, 0.0f);
}

}  // namespace
