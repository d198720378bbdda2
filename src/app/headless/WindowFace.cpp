// A build without a window: the renderer left out (QUORBEL_BUILD_RENDER=OFF), or the headless
// game under node. main() runs every game headless.

#include "app/WindowFace.hpp"

#include "session/ExitCode.hpp"

namespace quorbel {

bool WindowFace::available() { return false; }

std::future<void> WindowFace::preload() { return {}; }

void WindowFace::showStartFailure(const std::string&) {}

int WindowFace::run(std::unique_ptr<GameSession>&, const CommandLineOptions&, engine::FrameStats::Clock::time_point) {
    return exit_code::failed;  // never asked: there is no window to run in
}

}  // namespace quorbel
