/*
 * Draws a world through GL in a fixed order of passes and can read the result back. create()
 * builds the passes and sets the GL state that render() relies on without setting it again.
 * render() turns the main camera into a FrameView, hands it to the passes and gathers their counts
 * into stats_. It also leaves the drawn size in size_, which capture() uses to know how many
 * pixels to read.
 */
#include "platform/render/Renderer.hpp"

#include <algorithm>

#include <glm/mat4x4.hpp>

#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/graphics/Camera.hpp"
#include "platform/render/Window.hpp"
#include "platform/render/detail/AdOverlayPainter.hpp"
#include "platform/render/detail/EffectsPass.hpp"
#include "platform/render/detail/FontLookup.hpp"
#include "platform/render/detail/FrameView.hpp"
#include "platform/render/detail/GlApi.hpp"
#include "platform/render/detail/MeshCache.hpp"
#include "platform/render/detail/MeshPass.hpp"
#include "platform/render/detail/SkyPass.hpp"
#include "platform/render/detail/UiPass.hpp"

namespace engine {

// The mesh cache is declared first and is therefore destroyed last, after the passes that draw
// from it.
struct Renderer::Passes {
    gl::MeshCache meshes;
    gl::SkyPass sky;
    gl::MeshPass meshPass;
    gl::EffectsPass effects;
    gl::UiPass ui;
};

Renderer::Renderer(std::unique_ptr<Passes> passes) : passes_(std::move(passes)) {}

// Defaulted here because unique_ptr can only delete Passes where the type is complete.
Renderer::~Renderer() = default;

std::unique_ptr<Renderer> Renderer::create(const Window& window, const RendererSettings& settings, std::string& error) {
    const bool es = window.context().es;
    std::filesystem::path fontFile = settings.fontFile;
    if (fontFile.empty()) {
        auto found = gl::FontLookup::find(settings.fontPattern, error);
        if (!found) return nullptr;
        fontFile = *found;
    }
    auto passes = std::make_unique<Passes>();
    // Stops at the first pass that fails, so no later one runs after it. The Renderer is made only
    // once all four are ready.
    if (!passes->sky.init(es, error) || !passes->meshPass.init(es, error) || !passes->effects.init(es, error) ||
        !passes->ui.init(es, fontFile, error)) {
        return nullptr;
    }
    // Our meshes come out clockwise on screen (Camera flips Z into GL's eye space).
    gl::api.FrontFace(GL_CW);
    gl::api.CullFace(GL_BACK);
    gl::api.DepthFunc(GL_LEQUAL);
    // Clears errors raised during setup, so the first frame's glErrors counts only its own.
    gl::drainErrors();
    return std::unique_ptr<Renderer>(new Renderer(std::move(passes)));
}

namespace {

gl::FrameView frameView(World& world, glm::ivec2 size) {
    gl::FrameView view;
    view.viewport = size;
    view.background = Renderer::noCameraColor;
    Camera* camera = Camera::main(world);
    if (camera == nullptr) return view;
    const float aspect = static_cast<float>(size.x) / static_cast<float>(std::max(size.y, 1));
    const glm::mat4 projection = camera->projectionMatrix(aspect);
    view.viewProjection = projection * camera->viewMatrix();
    view.fadeNear = camera->fadeNear;
    view.hazeBelow = camera->hazeBelow;
    // In a perspective matrix these entries are cotangents of the half angles, so their
    // reciprocals are the tangents. With a 90 degree vertical view at 16:9 the entries are 0.5625
    // and 1, giving about 1.78 and 1.
    view.tanHalfFov = glm::vec2(1.0f / projection[0][0], 1.0f / projection[1][1]);
    const Transform& t = camera->transform();
    view.cameraPosition = t.position();
    view.cameraRight = t.right();
    view.cameraUp = t.up();
    view.cameraForward = t.forward();
    view.background = Color(glm::vec3(camera->backgroundColor), 1.0f);
    view.hasCamera = true;
    return view;
}

}  // namespace

void Renderer::render(World& world, glm::ivec2 drawableSize) {
    // A window of 0 by 0 pixels counts as 1 by 1, which keeps the viewport and aspect ratio valid.
    size_ = glm::max(drawableSize, glm::ivec2(1));
    const gl::FrameView view = frameView(world, size_);
    gl::api.Viewport(0, 0, size_.x, size_.y);
    // GL's depth clear obeys the depth mask: with writes left off by an earlier draw, the old
    // depths would survive the clear below.
    gl::api.DepthMask(GL_TRUE);
    gl::api.ClearColor(view.background.x, view.background.y, view.background.z, 1.0f);
    gl::api.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    gl::DrawCounts counts;
    if (view.hasCamera) {
        if (quality_ != RenderQuality::Low) passes_->sky.draw(view, counts);
        passes_->meshPass.draw(world, view, passes_->meshes, quality_ == RenderQuality::Full, counts);
        // Takes the shadows from the mesh pass, so it has to come after that pass has drawn.
        passes_->effects.draw(world, view, passes_->meshPass.shadows(), counts);
    }
    // Drawn even without a camera, over the plain clear colour.
    passes_->ui.draw(world, size_, view.background, counts);
    if (adOverlay_ != nullptr) {
        // Painted through the UI pass's own painter after the UI has been drawn, so it needs a
        // flush of its own to reach the screen.
        gl::AdOverlayPainter::paint(*adOverlay_, size_, passes_->ui.painter(), passes_->ui.atlas());
        passes_->ui.flush(counts);
    }
    passes_->meshes.endFrame();

    stats_.drawCalls = counts.drawCalls;
    stats_.meshInstances = counts.instances;
    stats_.trails = counts.trails;
    stats_.particles = counts.particles;
    stats_.uiQuads = counts.uiQuads;
    stats_.cachedMeshes = static_cast<int>(passes_->meshes.size());
    stats_.glErrors = gl::drainErrors();
}

std::optional<UIRect> Renderer::inkOf(const UIText& text) const { return passes_->ui.inkOf(text); }

Image Renderer::capture() const {
    Image image;
    image.width = size_.x;
    image.height = size_.y;
    // Before the first render() the size is 0 by 0, and the empty image is returned without
    // touching GL.
    if (image.width <= 0 || image.height <= 0) return image;
    const std::size_t row = static_cast<std::size_t>(image.width) * 4;
    std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(image.height));
    gl::api.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::api.ReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    // GL's rows start at the bottom; pictures start at the top. No alpha channel: opaque.
    image.rgba.resize(bottomUp.size());
    // Flips the rows: with a height of 3, row 0 of the picture comes from row 2 of the buffer.
    for (int y = 0; y < image.height; ++y) {
        std::copy_n(bottomUp.data() + static_cast<std::size_t>(image.height - 1 - y) * row, row,
                    image.rgba.data() + static_cast<std::size_t>(y) * row);
    }
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    return image;
}

bool Renderer::capture(const std::filesystem::path& file, std::string& error) const {
    return Screenshot::writePng(capture(), file, error);
}

}  // namespace engine
