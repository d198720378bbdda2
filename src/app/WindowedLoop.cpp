#include "app/WindowedLoop.hpp"

#include <ostream>

#include "app/GameSession.hpp"
#include "app/HoldSchedule.hpp"
#include "platform/core/World.hpp"
#include "platform/render/FramePacer.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/Screenshot.hpp"

namespace quorbel {

namespace {

bool saveScreenshot(const engine::Renderer& renderer, const std::filesystem::path& file, std::ostream& out,
                    std::ostream& err) {
    std::string error;
    if (!renderer.capture(file, error)) {
        err << "quorbel: screenshot: " << error << '\n';
        return false;
    }
    out << "screenshot: " << file.string() << '\n';
    return true;
}

}  // namespace

int WindowedLoop::run(GameSession& session, const WindowedSettings& settings, std::ostream& out, std::ostream& err) {
    std::string error;
    auto window = engine::Window::open(settings.window, error);
    if (!window) {
        err << "quorbel: no window: " << error << '\n';
        return 1;
    }
    auto renderer = engine::Renderer::create(*window, engine::RendererSettings{}, error);
    if (!renderer) {
        err << "quorbel: no renderer: " << error << '\n';
        return 1;
    }
    engine::World& world = session.world();
    if (!settings.scene.empty()) {
        session.runFrames(1);  // the launcher's first frame makes the game services
        if (!world.loadSceneNow(settings.scene)) {
            err << "quorbel: " << world.lastSceneError() << '\n';
            return 1;
        }
    }
    world.setDrawHook([&] { renderer->render(world, window->drawableSize()); });

    engine::FramePacer pacer;
    engine::FrameStats stats(settings.started);
    int exitCode = 0;
    for (long frame = 0; !settings.frames || frame < *settings.frames; ++frame) {
        const float seconds = pacer.waitForNextFrame();
        stats.beginFrame();
        if (!window->pumpEvents(world)) break;
        if (settings.holds != nullptr) world.input().setPointerHeld(settings.holds->held(frame));
        world.runFrame(seconds);
        if (window->takeScreenshotRequest()) saveScreenshot(*renderer, engine::Screenshot::timestampedName(), out, err);
        const bool last = settings.frames && frame + 1 == *settings.frames;
        if (last && !settings.screenshot.empty() && !saveScreenshot(*renderer, settings.screenshot, out, err)) exitCode = 1;
        window->swapBuffers();
        stats.endFrame();
    }
    world.setDrawHook({});
    if (settings.stats) {
        out << "renderer: " << window->context().version << " on " << window->context().renderer << " ("
            << window->context().videoDriver << ")\n";
        const engine::RenderStats& r = renderer->stats();
        out << "last frame: draws=" << r.drawCalls << " instances=" << r.meshInstances << " trails=" << r.trails
            << " particles=" << r.particles << " ui_quads=" << r.uiQuads << " meshes=" << r.cachedMeshes << '\n';
        stats.print(out);
    }
    return exitCode;
}

}  // namespace quorbel
