#include "app/WindowedLoop.hpp"

#include <algorithm>
#include <ctime>
#include <ostream>

#include "session/GameSession.hpp"
#include "session/HoldSchedule.hpp"
#include "session/LevelTrace.hpp"
#include "level/PlayerMovement.hpp"
#include "menus/HomeManager.hpp"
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
    : session_(session), settings_(std::move(settings)), stats_(settings_.started), quality_(settings_.quality) {
    if (settings_.trace != nullptr) tracer_ = std::make_unique<LevelTrace>(*settings_.trace);
}

WindowedLoop::~WindowedLoop() {
    session_.world().setDrawHook({});
    // The hooks reach into SDL, which goes with the window.
    if (engine::Device* d = device()) {
        d->setUrlOpener({});
        d->setClipboardWriter({});
        d->setVibrator({});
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
    d->setVibrator([this](int milliseconds, float strength) { window_->rumble(milliseconds, strength); });
}

void WindowedLoop::reportScreenSize() {
    const glm::ivec2 size = window_->size();
    // reportedSize_ starts at 0 by 0, so the first call reports the real size and later ones only
    // a change.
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
    world.setDrawHook([this] { drawIfChanged(); });
    return true;
}

namespace {

// Frame rates by what moves. A model turning on a screen nobody touches needs no 60 Hz; a
// level behind its pause menu or a prompt is scenery (its obstacles keep moving) and needs
// less. Each of the two also keeps within a share of a core, whatever a frame costs where it
// runs (a large window drawn in software costs four times a small one): the rate falls
// below its top where frames are dear. Where nothing moved, the loop waits on events, waking
// ten times a second for the game's timers (ad loads, waits on real time).
constexpr double kPlayingHz = 60.0;
constexpr double kTurningModelsHz = 12.0;
constexpr double kTurningModelsShare = 0.08;
constexpr double kSceneryHz = 4.0;
constexpr double kSceneryShare = 0.02;
constexpr double kStillWakeSeconds = 0.1;
// After a touch or a scene change the screen answers at full rate for this long: a scroll
// settles, a fade runs, a button springs back.
constexpr double kLivelySeconds = 1.0;

}  // namespace

bool WindowedLoop::counted() const { return settings_.holds != nullptr || !settings_.screenshot.empty(); }

double WindowedLoop::frameInterval() const {
    if (counted() || !pictureDrawn_) return 1.0 / kPlayingHz;
    if (still_) return kStillWakeSeconds;
    if (uiChanged_ || sinceInput_ < kLivelySeconds || sinceScene_ < kLivelySeconds) return 1.0 / kPlayingHz;
    if (adOverlay_ && adOverlay_->pageShown()) return 1.0 / kPlayingHz;
    const auto within = [this](double hz, double share) { return std::max(1.0 / hz, frameCost_ / share); };
    if (const LevelManager* level = LevelManager::manager.get()) {
        return !level->isGamePaused && level->runIsLive() ? 1.0 / kPlayingHz : within(kSceneryHz, kSceneryShare);
    }
    return homePromptUp() ? within(kSceneryHz, kSceneryShare) : within(kTurningModelsHz, kTurningModelsShare);
}

void WindowedLoop::measureFrameCost(std::clock_t started) {
    // Processor time of the whole process, the GL driver's threads included: what a drawn
    // frame really costs, averaged over the last few.
    const double cost = static_cast<double>(std::clock() - started) / CLOCKS_PER_SEC;
    frameCost_ = frameCost_ == 0.0 ? cost : 0.75 * frameCost_ + 0.25 * cost;
}

void WindowedLoop::watchQuality(double seconds) {
    if (counted()) return;
    if (quality_.take(seconds)) renderer_->setQuality(quality_.quality());
}

bool WindowedLoop::homePromptUp() const {
    const HomeManager* home = home_.get();
    const auto shown = [](const engine::Ref<engine::GameObject>& o) { return o && o->activeInHierarchy(); };
    return home != nullptr && (shown(home->exitMenu) || shown(home->updateAlert));
}

double WindowedLoop::secondsToNextFrame() const {
    if (counted()) return 1.0 / kPlayingHz;
    // A hidden window shows nothing and runs nothing: it only waits to be shown again.
    return window_->hidden() ? kStillWakeSeconds : frameInterval();
}

float WindowedLoop::pace() {
    const double interval = secondsToNextFrame();
    if (interval <= 1.0 / kPlayingHz) return pacer_.waitForNextFrame();
    return pacer_.waitAtMost(interval, [this](double seconds) { window_->waitForEvent(seconds); });
}

void WindowedLoop::drawIfChanged() {
    engine::World& world = session_.world();
    const glm::ivec2 size = window_->drawableSize();
    // A level in play changes every frame: no digest needed to know it.
    if (const LevelManager* level = LevelManager::manager.get(); level != nullptr && !level->isGamePaused && level->runIsLive()) {
        renderer_->render(world, size);
        pictureDrawn_ = false;
        uiChanged_ = true;
        drew_ = true;
        return;
    }
    const engine::PictureSignature picture = engine::PictureSignature::of(world, size);
    // The test ads draw over the game from the overlay, which the digest does not read: the
    // banner shows or goes, and a page (a video's countdown) changes as it plays.
    const int overlay = adOverlay_ ? (adOverlay_->bannerShown() ? 1 : 0) | (adOverlay_->pageShown() ? 2 : 0) |
                                         (adOverlay_->closeShown() ? 4 : 0)
                                   : 0;
    uiChanged_ = !pictureDrawn_ || picture.ui != picture_.ui || overlay != overlay_ || (overlay & 2) != 0;
    const bool changed = uiChanged_ || picture.scene != picture_.scene;
    if (!changed && !mustDraw_) return;
    renderer_->render(world, size);
    picture_ = picture;
    overlay_ = overlay;
    pictureDrawn_ = true;
    mustDraw_ = false;
    drew_ = true;
}

bool WindowedLoop::step(std::ostream& out, std::ostream& err) {
    if (settings_.frames && frame_ >= *settings_.frames) return false;
    if (const engine::Device* d = device(); d != nullptr && d->quitRequested()) return false;
    if (settings_.stopRequested != nullptr && settings_.stopRequested()) return false;
    engine::World& world = session_.world();
    // The frame before this one drew at the full rate: the time from it to this one says
    // whether the device keeps up (its work, its swap and, in a browser, the drawing the
    // page's compositor waits for).
    const bool fullRate = drew_ && secondsToNextFrame() <= 1.0 / kPlayingHz;
    const float paced = pace();
    // Scripted holds name frames, and a screenshot is of a set frame: both play on the fixed
    // frames a headless run uses, so the window shows the very run the same holds give
    // headless, and the same picture every time, however unevenly it draws.
    const float seconds = counted() ? GameSession::frameSeconds : paced;
    stats_.beginFrame();
    if (!window_->pumpEvents(world)) return false;
    engine::Audio* audio = engine::Audio::of(world);
    if (audio != nullptr) audio->setPaused(window_->hidden());
    if (window_->hidden()) {
        // Nothing runs while nobody can see it: no countdown runs out, no ad plays unseen,
        // and nothing is heard. Shown again, it draws at once.
        mustDraw_ = true;
        return true;
    }
    // An event may be the window uncovered or resized: its picture is drawn again.
    if (window_->hadEvents()) {
        sinceInput_ = 0.0;
        mustDraw_ = true;
    } else {
        sinceInput_ += paced;
    }
    if (world.sceneName() == scene_) {
        sinceScene_ += paced;
    } else {
        sinceScene_ = 0.0;
        scene_ = world.sceneName();
        home_ = world.findObjectOfType<HomeManager>();
    }
    reportScreenSize();
    if (audio != nullptr) audio->poll();
    if (settings_.holds != nullptr) world.input().setPointerHeld(settings_.holds->held(frame_));
    const bool screenshot = window_->takeScreenshotRequest();
    const bool last = settings_.frames && frame_ + 1 == *settings_.frames;
    // A picture to save is the frame's own: it is drawn even when it did not change.
    if (screenshot || (last && !settings_.screenshot.empty())) mustDraw_ = true;
    drew_ = false;
    const std::clock_t started = std::clock();
    world.runFrame(seconds);
    if (tracer_) {
        const LevelManager* manager = LevelManager::manager.get();
        const PlayerMovement* body = PlayerMovement::movement.get();
        if (manager != nullptr && body != nullptr) tracer_->write(frame_, *manager, *body);
        // A window's run has no end the loop knows of (a page's never returns): each frame's
        // line is out as it is written, for whoever reads the trace meanwhile.
        settings_.trace->flush();
    }
    if (screenshot) saveScreenshot(*renderer_, playerScreenshotFile(), out, err);
    ++frame_;
    if (last && !settings_.screenshot.empty() && !saveScreenshot(*renderer_, settings_.screenshot, out, err)) {
        exitCode_ = 1;
    }
    still_ = !drew_;
    if (drew_) {
        window_->swapBuffers();
        ++drawn_;
        measureFrameCost(started);
        if (fullRate) watchQuality(paced);
    }
    stats_.endFrame();
    return true;
}

void WindowedLoop::printStats(std::ostream& out) const {
    out << "renderer: " << window_->context().version << " on " << window_->context().renderer << " ("
        << window_->context().videoDriver << ")\n";
    const engine::RenderStats& r = renderer_->stats();
    out << "last frame: draws=" << r.drawCalls << " instances=" << r.meshInstances << " trails=" << r.trails
        << " particles=" << r.particles << " ui_quads=" << r.uiQuads << " meshes=" << r.cachedMeshes << '\n';
    static constexpr const char* qualities[] = {"full", "reduced", "low"};
    out << "quality: " << qualities[static_cast<int>(renderer_->quality())] << '\n';
    stats_.print(out);
}

}  // namespace quorbel
