/*
 * Start-up and shut-down helpers around a game run: the seed goes to the world's log, while trace
 * file failures go to stderr and come back as false for the caller to act on.
 */
#include "app/Launch.hpp"

#include <fstream>
#include <iostream>
#include <string>

#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "session/CommandLine.hpp"
#include "session/GameSession.hpp"

namespace quorbel {

void Launch::logSeed(GameSession& session, const CommandLineOptions& options) {
    session.world().log().info("seed: " + std::to_string(options.seed));
}

bool Launch::openTrace(const CommandLineOptions& options, std::ofstream& trace) {
    // The stream stays closed here, which traceWritten() later takes as no trace asked for.
    if (options.trace.empty()) return true;
    trace.open(options.trace, std::ios::out | std::ios::trunc);
    if (trace) return true;
    std::cerr << "quorbel: --trace: can't write " << options.trace << '\n';
    return false;
}

bool Launch::traceWritten(const CommandLineOptions& options, std::ofstream& trace) {
    trace.flush();
    if (!trace.is_open() || trace) return true;
    std::cerr << "quorbel: --trace: writing " << options.trace << " failed\n";
    return false;
}

}  // namespace quorbel
