/*
 * Plays the game through the window module: preload() starts loading it on another thread, and
 * run() fetches its entry, opens a loop and steps it until it ends.
 */
#include "app/WindowFace.hpp"

#include <fstream>
#include <iostream>

#include "app/Launch.hpp"
#include "app/WindowedOptions.hpp"
#include "app/desktop/WindowModule.hpp"
#include "session/CommandLine.hpp"
#include "session/ExitCode.hpp"
#include "session/GameSession.hpp"
#include "session/StopSignals.hpp"

namespace quorbel {

using namespace exit_code;

bool WindowFace::available() { return true; }

std::future<void> WindowFace::preload() {
    return std::async(std::launch::async, [] {
        // The message can be dropped: load() works once and keeps its result, so run() waits for a
        // load under way and gets the same entry or error.
        std::string ignored;
        WindowModule::load(ignored);
    });
}

void WindowFace::showStartFailure(const std::string& message) { WindowModule::showError("Quorbel cannot start", message); }

int WindowFace::run(std::unique_ptr<GameSession>& owned, const CommandLineOptions& options,
                    engine::FrameStats::Clock::time_point started) {
    GameSession& session = *owned;
    WindowedSettings s = WindowedOptions::from(session, options, started);
    // Declared before the loop, so destroyed after it: s points into it.
    WindowedScript script;
    if (const int mistake = WindowedOptions::script(options, script, s); mistake != done) return mistake;
    std::string error;
    const WindowModuleEntry* module = WindowModule::load(error);
    if (module == nullptr) {
        std::cerr << "quorbel: no window: " << error << '\n';
        return failed;
    }
    s.stopRequested = &StopSignals::requested;
    // Copied, not moved, as s.stats is read after the loop.
    auto loop = module->open(session, s, std::cerr);
    if (!loop) return failed;
    Launch::logSeed(session, options);
    while (loop->step(std::cout, std::cerr)) {
    }
    if (s.stats) loop->printStats(std::cout);
    // A failed trace outranks the loop's own exit code.
    if (!Launch::traceWritten(options, script.trace)) return failed;
    return loop->exitCode();
}

}  // namespace quorbel
