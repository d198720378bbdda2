#include "app/WindowedLoop.hpp"

#include <ostream>

#include "session/GameSession.hpp"
#include "session/HoldSchedule.hpp"
#include "session/LevelTrace.hpp"
#include "level/PlayerMovement.hpp"
#include "run/LevelManager.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/audio/sdl/SdlAudioDevice.hpp"
#include "platform/core/QuotedText.hpp"
#include "platform/core/World.hpp"
#include "platform/render/AdOverlay.hpp"
#include "platform/render/PicturesFolder.hpp"
#include "platform/render/Shell.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/Screenshot.hpp"

namespace quorbel {

namespace {

bool saveScreenshot(const engine::Renderer& renderer, const std::filesystem::path& file, std::ostream& out,
                    std::ostream& err) {
    std::string error;
    if (!renderer.capture(file, error)) {
        err << "quorbel: screenshot: " << engine::oneLine(error) << '\n';
        return false;
    }
    out << "screenshot: " << file.string() << '\n';
    return true;
}

}  // namespace

WindowedLoop::WindowedLoop(GameSession& session, WindowedSettings settings)
    : session_(session), settings_(std::move(settings)), stats_(settings_.started) {
    if (settings_.trace != nullptr) tracer_ = std::make_unique<LevelTrace>(*settings_.trace);
}

WindowedLoop::~WindowedLoop() {
    session_.world().setDrawHook({});
    // The hooks reach into SDL, which goes with the window.
    if (engine::Device* d = device()) {
        d->setUrlOpener({});
        d->setClipboardWriter({});
    }
    if (window_) window_->setPointerCapture(nullptr);
    // SDL's audio thread goes with the loop; the game plays on silent.
    if (engine::Audio* audio = engine::Audio::of(session_.world())) audio->useDevice(nullptr);
}

std::filesystem::path WindowedLoop::playerScreenshotFile() const {
    // The pictures folder may be named and not made yet (a fresh account); the data folder
    // always exists, the progress is in it.
    std::filesystem::path folder = engine::PicturesFolder::find();
    std::error_code ec;
    if (folder.empty() || (!std::filesystem::create_directories(folder, ec) && !std::filesystem::is_directory(folder, ec))) {
        folder = session_.settings().dataDir;
    }
    return folder / engine::Screenshot::timestampedName();
}

void WindowedLoop::openSound() {
    engine::Audio* audio = engine::Audio::of(session_.world());
    // Muted (--mute) there is nothing to hear, so no audio library is even started.
    if (!settings_.audio || audio == nullptr || audio->muted()) return;
    std::string error;
    auto device = engine::SdlAudioDevice::open(audio->mixer(), engine::SdlAudioSettings{}, error);
    if (!device) {
        session_.world().log().info("no sound device (" + error + "): playing silent");
        return;
    }
    audio->useDevice(std::move(device));
}

engine::Device* WindowedLoop::device() const {
    // The world's device, which a preview run may have put in place of the session's own.
    return session_.world().service<engine::Device>();
}

void WindowedLoop::installDeviceHooks() {
    engine::Device* d = device();
    if (d == nullptr) return;
    d->setUrlOpener(settings_.urlOpener ? settings_.urlOpener : engine::Device::UrlOpener(&engine::Shell::openUrl));
    d->setClipboardWriter(settings_.clipboardWriter ? settings_.clipboardWriter
                                                    : engine::Device::ClipboardWriter(&engine::Shell::copyText));
}

void WindowedLoop::reportScreenSize() {
    const glm::ivec2 size = window_->size();
    if (size == reportedSize_) return;
    reportedSize_ = size;
    if (engine::Device* d = device()) d->setScreenSize(glm::vec2(size));
}

bool WindowedLoop::open(std::ostream& err) {
    std::string error;
    engine::WindowSettings window = settings_.window;
    // A scripted run is the run its holds give headless: another window taking the focus must
    // not pause it.
    if (settings_.holds != nullptr) window.followFocus = false;
    window_ = engine::Window::open(window, error);
    if (!window_) {
        err << "quorbel: no window: " << error << '\n';
        return false;
    }
    renderer_ = engine::Renderer::create(*window_, engine::RendererSettings{}, error);
    if (!renderer_) {
        err << "quorbel: no renderer: " << error << '\n';
        return false;
    }
    installDeviceHooks();
    reportScreenSize();
    openSound();
    session_.ads().settings().viewer = settings_.adViewer;
    adOverlay_ = std::make_unique<engine::AdOverlay>(session_.ads());
    window_->setPointerCapture(adOverlay_.get());
    renderer_->setAdOverlay(adOverlay_.get());
    engine::World& world = session_.world();
    if (!settings_.scene.empty()) {
        session_.runFrames(1);  // the launcher's first frame makes the game services
        if (!world.loadSceneNow(settings_.scene)) {
            err << "quorbel: " << world.lastSceneError() << '\n';
            return false;
        }
    }
    world.setDrawHook([this] { renderer_->render(session_.world(), window_->drawableSize()); });
    return true;
}

bool WindowedLoop::step(std::ostream& out, std::ostream& err) {
    if (settings_.frames && frame_ >= *settings_.frames) return false;
    if (const engine::Device* d = device(); d != nullptr && d->quitRequested()) return false;
    if (settings_.stopRequested != nullptr && settings_.stopRequested()) return false;
    engine::World& world = session_.world();
    const float paced = pacer_.waitForNextFrame();
    // Scripted holds name frames, and a screenshot is of a set frame: both play on the fixed
    // frames a headless run uses, so the window shows the very run the same holds give
    // headless, and the same picture every time, however unevenly it draws.
    const bool counted = settings_.holds != nullptr || !settings_.screenshot.empty();
    const float seconds = counted ? GameSession::frameSeconds : paced;
    stats_.beginFrame();
    if (!window_->pumpEvents(world)) return false;
    engine::Audio* audio = engine::Audio::of(world);
    if (audio != nullptr) audio->setPaused(window_->hidden());
    if (window_->hidden()) {
        // Nothing runs while nobody can see it: no countdown runs out, no ad plays unseen,
        // and nothing is heard.
        return true;
    }
    reportScreenSize();
    if (audio != nullptr) audio->poll();
    if (settings_.holds != nullptr) world.input().setPointerHeld(settings_.holds->held(frame_));
    world.runFrame(seconds);
    if (tracer_) {
        const LevelManager* manager = LevelManager::manager.get();
        const PlayerMovement* body = PlayerMovement::movement.get();
        if (manager != nullptr && body != nullptr) tracer_->write(frame_, *manager, *body);
    }
    if (window_->takeScreenshotRequest()) saveScreenshot(*renderer_, playerScreenshotFile(), out, err);
    ++frame_;
    const bool last = settings_.frames && frame_ == *settings_.frames;
    if (last && !settings_.screenshot.empty() && !saveScreenshot(*renderer_, settings_.screenshot, out, err)) {
        exitCode_ = 1;
    }
    window_->swapBuffers();
    stats_.endFrame();
    return true;
}

void WindowedLoop::printStats(std::ostream& out) const {
    out << "renderer: " << window_->context().version << " on " << window_->context().renderer << " ("
        << window_->context().videoDriver << ")\n";
    const engine::RenderStats& r = renderer_->stats();
    out << "last frame: draws=" << r.drawCalls << " instances=" << r.meshInstances << " trails=" << r.trails
        << " particles=" << r.particles << " ui_quads=" << r.uiQuads << " meshes=" << r.cachedMeshes << '\n';
    stats_.print(out);
}

}  // namespace quorbel
