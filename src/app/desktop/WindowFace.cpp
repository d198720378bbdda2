#include "app/WindowFace.hpp"

#include <fstream>
#include <iostream>

#include "app/Launch.hpp"
#include "app/WindowedOptions.hpp"
#include "app/desktop/WindowModule.hpp"
#include "session/CommandLine.hpp"
#include "session/ExitCode.hpp"
#include "session/GameSession.hpp"
#include "session/HoldSchedule.hpp"
#include "session/StopSignals.hpp"

namespace quorbel {

using namespace exit_code;

bool WindowFace::available() { return true; }

std::future<void> WindowFace::preload() {
    return std::async(std::launch::async, [] {
        std::string ignored;
        WindowModule::load(ignored);
    });
}

void WindowFace::showStartFailure(const std::string& message) { WindowModule::showError("Quorbel cannot start", message); }

int WindowFace::run(std::unique_ptr<GameSession>& owned, const CommandLineOptions& options,
                    engine::FrameStats::Clock::time_point started) {
    GameSession& session = *owned;
    std::string error;
    auto holds = HoldSchedule::parse(options.holdFrames, error);
    if (!holds) {
        std::cerr << "quorbel: --hold-frames: " << error << '\n';
        return usage;
    }
    const WindowModuleEntry* module = WindowModule::load(error);
    if (module == nullptr) {
        std::cerr << "quorbel: no window: " << error << '\n';
        return failed;
    }
    WindowedSettings s = WindowedOptions::from(session, options, started);
    if (!options.holdFrames.empty()) s.holds = &*holds;
    std::ofstream trace;
    if (!Launch::openTrace(options, trace)) return failed;
    if (trace.is_open()) s.trace = &trace;
    s.stopRequested = &StopSignals::requested;
    auto loop = module->open(session, s, std::cerr);
    if (!loop) return failed;
    Launch::logSeed(session, options);
    while (loop->step(std::cout, std::cerr)) {
    }
    if (s.stats) loop->printStats(std::cout);
    if (!Launch::traceWritten(options, trace)) return failed;
    return loop->exitCode();
}

}  // namespace quorbel
