#include "app/WindowFace.hpp"

#include <iostream>

#include "app/Launch.hpp"
#include "app/WindowedOptions.hpp"
#include "app/web/WebLoop.hpp"
#include "session/ExitCode.hpp"
#include "session/GameSession.hpp"

namespace quorbel {

bool WindowFace::available() { return true; }

// The page's libraries are loaded with it.
std::future<void> WindowFace::preload() { return {}; }

// A page says it over the canvas itself; SDL's message box there is a blocking alert.
void WindowFace::showStartFailure(const std::string&) {}

// The animation frame runs the game from here on, owning the session.
int WindowFace::run(std::unique_ptr<GameSession>& session, const CommandLineOptions& options,
                    engine::FrameStats::Clock::time_point started) {
    auto settings = WindowedOptions::from(*session, options, started);
    // The page's loop outlives main(), and so does what it scripts: a page plays one game.
    static WindowedScript script;
    if (const int mistake = WindowedOptions::script(options, script, settings); mistake != exit_code::done) return mistake;
    Launch::logSeed(*session, options);
    return WebLoop::start(std::move(session), std::move(settings), std::cout, std::cerr);
}

}  // namespace quorbel
