#pragma once
// A real window and renderer next to a headless game: frames run as the game runs them, the
// renderer draws them through the world's draw hook, and the pixels are read back. Under Xvfb
// the window is an X11 one; with no display SDL's offscreen driver is used instead. Only when
// neither works is the test skipped.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include <glm/mat4x4.hpp>

#include "platform/graphics/Camera.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/Window.hpp"
#include "support/LevelFixture.hpp"

namespace test_support {

class RenderFixture : public LevelFixture {
protected:
    void SetUp() override {
        engine::WindowSettings settings;
        settings.allowOffscreen = true;
        settings.vsync = false;
        std::string error;
        window_ = engine::Window::open(settings, error);
        if (!window_) GTEST_SKIP() << "no window can be opened here: " << error;
        renderer_ = engine::Renderer::create(*window_, engine::RendererSettings{}, error);
        ASSERT_NE(renderer_, nullptr) << error;
    }
    void TearDown() override {
        stopGame();
        renderer_.reset();
        window_.reset();
    }

    /// Runs one game frame with the renderer as its draw hook and reads the picture back.
    engine::Image drawFrame() {
        world().setDrawHook([this] { renderer_->render(world(), window_->drawableSize()); });
        session_->runFrames(1);
        world().setDrawHook({});
        engine::Image image = renderer_->capture();
        window_->swapBuffers();
        return image;
    }

    /// Draws the world as it stands, without running a frame (pictures to compare must show
    /// the same moment).
    engine::Image drawStill() {
        renderer_->render(world(), window_->drawableSize());
        engine::Image image = renderer_->capture();
        window_->swapBuffers();
        return image;
    }

    /// Saves `image` as test-artifacts/<name>.
    static void saveArtifact(const engine::Image& image, const std::string& name) {
        const std::filesystem::path folder = QUORBEL_TEST_ARTIFACTS;
        std::filesystem::create_directories(folder);
        std::string error;
        EXPECT_TRUE(engine::Screenshot::writePng(image, folder / name, error)) << error;
    }

    /// Where `point` appears in the picture: column and row from the top.
    glm::ivec2 project(glm::vec3 point) {
        engine::Camera* camera = engine::Camera::main(world());
        EXPECT_NE(camera, nullptr);
        const glm::ivec2 size = window_->drawableSize();
        const glm::vec4 clip = camera->projectionMatrix(static_cast<float>(size.x) / static_cast<float>(size.y)) *
                               camera->viewMatrix() * glm::vec4(point, 1.0f);
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        return {static_cast<int>((ndc.x * 0.5f + 0.5f) * static_cast<float>(size.x)),
                static_cast<int>((0.5f - ndc.y * 0.5f) * static_cast<float>(size.y))};
    }

    /// Largest difference of the red, green and blue channels.
    static float difference(engine::Color a, engine::Color b) {
        const glm::vec3 d = glm::abs(glm::vec3(a) - glm::vec3(b));
        return std::max({d.x, d.y, d.z});
    }

    std::unique_ptr<engine::Window> window_;
    std::unique_ptr<engine::Renderer> renderer_;
};

}  // namespace test_support
