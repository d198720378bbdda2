#include "app/web/WebLoop.hpp"

#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>

#include <iostream>
#include <string>
#include <utility>

#include "platform/core/World.hpp"
#include "session/GameSession.hpp"
#include "platform/render/Shell.hpp"

namespace quorbel {

namespace {

struct Running {
    std::unique_ptr<GameSession> session;
    std::unique_ptr<WindowedLoop> loop;
    std::string scene;  ///< the scene the page was last told of
    /// The loop sleeps off the animation frame; the timer that wakes it, or 0.
    long wakeTimer = 0;
};

Running* running = nullptr;

/// Tells the page when the game has switched scenes.
void tellScene(Running& r) {
    const std::string& scene = r.session->world().sceneName();
    if (scene == r.scene) return;
    r.scene = scene;
    engine::Shell::sceneShown(scene);
}

void wake(void* = nullptr) {
    if (running == nullptr || running->wakeTimer == 0) return;
    emscripten_clear_timeout(running->wakeTimer);
    running->wakeTimer = 0;
    emscripten_resume_main_loop();
}

/// Where nothing needs the next animation frame (a still screen, a slow one), the loop comes
/// off the animation frame and a timer brings it back: the page does no work a frame meanwhile,
/// and none at all while hidden, where the browser gives it no animation frames.
void sleepIfStill(Running& r) {
    const double seconds = r.loop->secondsToNextFrame();
    if (seconds <= 1.5 / 60.0) return;
    emscripten_pause_main_loop();
    r.wakeTimer = emscripten_set_timeout(&wake, seconds * 1000.0, nullptr);
}

void frame(void*) {
    if (running->loop->step(std::cout, std::cerr)) {
        tellScene(*running);
        return sleepIfStill(*running);
    }
    emscripten_cancel_main_loop();
    engine::Shell::gameEnded(running->loop->exitCode());
    // The loop first: it takes its hooks off the session's world.
    delete std::exchange(running, nullptr);
}

}  // namespace

/// The page's input and visibility handlers call this: the loop answers at once, not when its
/// timer runs out.
extern "C" EMSCRIPTEN_KEEPALIVE void quorbel_wake() { wake(); }

int WebLoop::start(std::unique_ptr<GameSession> session, WindowedSettings settings, std::ostream&,
                   std::ostream& err) {
    auto game = std::make_unique<Running>();
    game->loop = std::make_unique<WindowedLoop>(*session, std::move(settings));
    game->session = std::move(session);
    if (!game->loop->open(err)) return 1;
    engine::Shell::gameStarted();
    running = game.release();
    // 0 frames per second: the browser's animation frame. main() returns after this call.
    emscripten_set_main_loop_arg(&frame, nullptr, 0, false);
    return 0;
}

}  // namespace quorbel
