#include "app/web/WebLoop.hpp"

#include <emscripten/emscripten.h>

#include <iostream>
#include <string>

#include "platform/core/World.hpp"
#include "session/GameSession.hpp"
#include "platform/render/Shell.hpp"

namespace quorbel {

namespace {

struct Running {
    std::unique_ptr<GameSession> session;
    std::unique_ptr<WindowedLoop> loop;
    std::string scene;  ///< the scene the page was last told of
};

/// Tells the page when the game has switched scenes.
void tellScene(Running& running) {
    const std::string& scene = running.session->world().sceneName();
    if (scene == running.scene) return;
    running.scene = scene;
    engine::Shell::sceneShown(scene);
}

void frame(void* arg) {
    auto* running = static_cast<Running*>(arg);
    if (running->loop->step(std::cout, std::cerr)) {
        tellScene(*running);
        return;
    }
    emscripten_cancel_main_loop();
    engine::Shell::gameEnded(running->loop->exitCode());
    delete running;  // the loop first: it takes its hooks off the session's world
}

}  // namespace

int WebLoop::start(std::unique_ptr<GameSession> session, WindowedSettings settings, std::ostream&,
                   std::ostream& err) {
    auto running = std::make_unique<Running>();
    running->loop = std::make_unique<WindowedLoop>(*session, std::move(settings));
    running->session = std::move(session);
    if (!running->loop->open(err)) return 1;
    engine::Shell::gameStarted();
    // 0 frames per second: the browser's animation frame. main() returns after this call.
    emscripten_set_main_loop_arg(&frame, running.release(), 0, false);
    return 0;
}

}  // namespace quorbel
