// Pictures of a scene change: PLAY on the home screen darkens the home screen itself (a blend
// of it and black, not a cut) for a moment, and then the level is drawn.

#include <gtest/gtest.h>

#include <cmath>

#include "RenderFixture.hpp"

namespace {

class SceneFadeRender : public test_support::RenderFixture {
protected:
    /// One frame as the window runs it, drawn, and its picture.
    engine::Image frame() {
        session_->runFrames(1);
        engine::Image image = renderer_->capture();
        window_->swapBuffers();
        return image;
    }
    /// Mean brightness (0-1) over a grid of pixels, and each sampled pixel's brightness.
    static std::vector<float> brightness(const engine::Image& image) {
        std::vector<float> out;
        for (int y = 4; y < image.height; y += 16) {
            for (int x = 4; x < image.width; x += 16) {
                const engine::Color c = image.pixel(x, y);
                out.push_back((c.x + c.y + c.z) / 3.0f);
            }
        }
        return out;
    }
    static float mean(const std::vector<float>& v) {
        float sum = 0.0f;
        for (float f : v) sum += f;
        return v.empty() ? 0.0f : sum / static_cast<float>(v.size());
    }
};

TEST_F(SceneFadeRender, PlayDarkensTheHomeScreenBeforeTheLevelIsDrawn) {
    quorbel::SessionSettings s;
    s.network = false;
    startGame(s);
    world().setDrawHook([this] { renderer_->render(world(), window_->drawableSize()); });
    for (int i = 0; i < 30; ++i) frame();  // past the home screen's own opening fade
    const engine::Image home = frame();
    engine::GameObject* play = nullptr;
    for (const auto& root : world().roots()) {
        root->forEachInTree([&](engine::GameObject& o) {
            if (o.name() == "StartButton") play = &o;
        });
    }
    ASSERT_NE(play, nullptr);
    ASSERT_EQ(tapAt(*play), play);

    for (int i = 0; i < 5; ++i) frame();
    const engine::Image fading = frame();
    saveArtifact(home, "scene-fade-home.png");
    saveArtifact(fading, "scene-fade-halfway.png");
    EXPECT_EQ(world().sceneName(), "LauncherScene");
    const std::vector<float> before = brightness(home);
    const std::vector<float> during = brightness(fading);
    ASSERT_EQ(before.size(), during.size());
    ASSERT_GT(mean(before), 0.1f) << "the home screen is drawn";
    // Every pixel is the home screen's, dimmed by one common share: a blend towards black.
    const float share = mean(during) / mean(before);
    EXPECT_GT(share, 0.3f);
    EXPECT_LT(share, 0.7f);
    std::size_t off = 0;
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (std::abs(during[i] - before[i] * share) > 0.06f) ++off;
    }
    EXPECT_LT(off, before.size() / 50) << "the fading picture is not the home screen dimmed";

    int waited = 0;
    while (world().sceneName() == "LauncherScene" && waited < 60) {
        frame();
        ++waited;
    }
    ASSERT_NE(world().sceneName(), "LauncherScene") << "the scene never changed";
    for (int i = 0; i < 30; ++i) frame();  // the level's own opening fade
    const engine::Image levelPicture = frame();
    saveArtifact(levelPicture, "scene-fade-level.png");
    EXPECT_GT(mean(brightness(levelPicture)), 0.1f) << "the level is drawn, not left black";
}

}  // namespace
