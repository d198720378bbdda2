// A screen fade runs on real time whatever the game clock does: opening, it starts in its
// colour, clears and switches its object off; closing, it starts clear, darkens into its
// colour and stays, taking every tap from the screen below.

#include <gtest/gtest.h>

#include "UiFixture.hpp"
#include "platform/ui/ScreenFade.hpp"
#include "platform/ui/UIButton.hpp"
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

TEST_F(UiFixture, AClosingScreenFadeDarkensOnRealTimeStaysAndTakesEveryTap) {
    constexpr glm::vec2 window{1080.0f, 1920.0f};
    constexpr glm::vec2 centre = window * 0.5f;
    engine::Canvas& screen = canvas("Screen");
    engine::UIButton& below = button("Play", screen.gameObject(), {0, 0}, {600, 200});
    ASSERT_EQ(engine::UIButton::hitTest(world, centre, window), &below);

    for (float timeScale : {0.0f, 2.6f}) {
        world.time().setTimeScale(timeScale);  // neither a pause nor a fast level changes it
        engine::ScreenFade& fade = engine::ScreenFade::overScreen(world, "Out", 1001, true);
        fade.seconds = 0.2f;
        int done = 0;
        fade.done = [&done] { ++done; };
        auto* image = fade.gameObject().getComponent<engine::UIImage>();
        EXPECT_EQ(image->color.w, 0.0f) << "it starts clear";
        EXPECT_EQ(engine::UIButton::hitTest(world, centre, window), nullptr) << "a tap already reaches nothing";
        frames(6);
        EXPECT_NEAR(image->color.w, 0.5f, 0.02f) << timeScale;
        EXPECT_EQ(done, 0);
        frames(6);
        EXPECT_EQ(image->color.w, 1.0f) << timeScale;
        EXPECT_EQ(done, 1);
        frames(10);
        EXPECT_TRUE(fade.gameObject().activeSelf()) << "it covers the screen until the scene goes";
        EXPECT_EQ(done, 1) << "done once";
        EXPECT_EQ(engine::UIButton::hitTest(world, centre, window), nullptr);
        world.destroy(fade.gameObject());
        frames(1);
        EXPECT_EQ(engine::UIButton::hitTest(world, centre, window), &below);
    }
}

}  // namespace
