// quorbel: the game's executable. Everything it does lives in the game library; this file
// only reads the command line and runs the chosen loop.

#include <csignal>
#include <iostream>

#include "app/CommandLine.hpp"
#include "app/GameSession.hpp"
#include "app/HoldSchedule.hpp"
#include "app/LevelRun.hpp"
#include "app/StoreDump.hpp"
#include "platform/core/World.hpp"

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void requestStop(int) { stopRequested = 1; }

quorbel::SessionSettings sessionSettings(const quorbel::CommandLineOptions& options) {
    quorbel::SessionSettings s;
    s.dataDir = options.dataDir;
    s.databaseUrl = options.databaseUrl;
    s.assetsDir = options.assetsDir;
    s.seed = options.seed;
    if (options.network == "on") s.network = true;
    if (options.network == "off") s.network = false;
    return s;
}

int runLevel(quorbel::GameSession& session, const quorbel::CommandLineOptions& options) {
    std::string error;
    auto holds = quorbel::HoldSchedule::parse(options.holdFrames, error);
    if (!holds) {
        std::cerr << "quorbel: --hold-frames: " << error << '\n';
        return 64;
    }
    // Without --frames a run gets two minutes of frames: enough for any level.
    const long frames = options.frames.value_or(120L * 60L);
    quorbel::LevelRun::Report report;
    if (!quorbel::LevelRun::play(session, *options.level, *holds, frames, std::cout, report)) {
        std::cerr << "quorbel: " << session.world().lastSceneError() << '\n';
        return 1;
    }
    return 0;
}

int runHeadless(quorbel::GameSession& session, const quorbel::CommandLineOptions& options) {
    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);
    long frame = 0;
    while (stopRequested == 0 && (!options.frames || frame < *options.frames)) {
        session.world().runFrame(quorbel::GameSession::frameSeconds);
        ++frame;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    int exitCode = 0;
    auto options = quorbel::CommandLine::parse(argc, argv, exitCode);
    if (!options) return exitCode;

    quorbel::GameSession::Failure failure{};
    std::string message;
    auto session = quorbel::GameSession::open(sessionSettings(*options), failure, message);
    if (!session) {
        std::cerr << "quorbel: " << message << '\n';
        return failure == quorbel::GameSession::Failure::StoreLocked ? 2 : 1;
    }
    if (options->dumpStore) {
        quorbel::StoreDump::print(session->store(), std::cout);
        return 0;
    }
    if (!options->headless) {
        std::cerr << "quorbel: the windowed game is not available in this build yet; running headless\n";
    }
    if (!session->start()) {
        std::cerr << "quorbel: " << session->world().lastSceneError() << '\n';
        return 1;
    }
    if (options->level) return runLevel(*session, *options);
    return runHeadless(*session, *options);
}
