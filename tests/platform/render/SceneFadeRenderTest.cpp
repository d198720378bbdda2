// Pictures of a scene change: PLAY on the home screen brings the level on the next frame, and
// the level opens out of black (a blend of its picture and black, not a cut).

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

TEST_F(SceneFadeRender, PlayBringsTheLevelOnTheNextFrameOpeningOutOfBlack) {
    quorbel::SessionSettings s;
    s.network = false;
    startGame(s);
    world().setDrawHook([this] { renderer_->render(world(), window_->drawableSize()); });
    for (int i = 0; i < 30; ++i) frame();  // past the home screen's own opening fade
    const engine::Image home = frame();
    ASSERT_GT(mean(brightness(home)), 0.1f) << "the home screen is drawn";
    engine::GameObject* play = nullptr;
    for (const auto& root : world().roots()) {
        root->forEachInTree([&](engine::GameObject& o) {
            if (o.name() == "StartButton") play = &o;
        });
    }
    ASSERT_NE(play, nullptr);
    ASSERT_EQ(tapAt(*play), play);

    frame();  // the frame PLAY was chosen in, after which the scene changes
    ASSERT_NE(world().sceneName(), "LauncherScene");
    const engine::Image first = frame();
    for (int i = 0; i < 7; ++i) frame();
    const engine::Image opening = frame();
    for (int i = 0; i < 10; ++i) frame();  // the opening's 0.3 s are over
    const engine::Image level = frame();
    saveArtifact(first, "scene-fade-first.png");
    saveArtifact(opening, "scene-fade-opening.png");
    saveArtifact(level, "scene-fade-level.png");
    const std::vector<float> shown = brightness(level);
    const std::vector<float> during = brightness(opening);
    ASSERT_EQ(shown.size(), during.size());
    ASSERT_GT(mean(shown), 0.1f) << "the level is drawn, not left black";
    EXPECT_LT(mean(brightness(first)), 0.1f * mean(shown)) << "the level opens out of black";
    // Every pixel is the level's, dimmed by one common share: a blend from black.
    const float share = mean(during) / mean(shown);
    EXPECT_GT(share, 0.3f);
    EXPECT_LT(share, 0.8f);
    std::size_t off = 0;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (std::abs(during[i] - shown[i] * share) > 0.06f) ++off;
    }
    // The windmills turn between the two frames, and their striped arms change more pixels than
    // a plain colour would: a dimmed level is still within a few hundredths of the picture.
    EXPECT_LT(off, shown.size() / 25) << "the opening picture is not the level dimmed";
}

}  // namespace
