// quorbel: the game's executable. Everything it does lives in the game library; this file
// only reads the command line and runs the chosen loop.

#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <thread>

#include "session/CommandLine.hpp"
#include "session/ExitCode.hpp"
#include "session/GameSession.hpp"
#include "session/HoldSchedule.hpp"
#include "session/LevelRun.hpp"
#include "session/StopSignals.hpp"
#include "session/StoreDump.hpp"
#include "autoplay/AutoplayRun.hpp"
#include "autoplay/LevelReplay.hpp"
#include "autoplay/ReplayFile.hpp"
#include "platform/core/FrameStats.hpp"
#include "platform/core/World.hpp"
#include "platform/device/Device.hpp"
#include "services/GameScenes.hpp"

#ifdef QUORBEL_HAVE_WINDOW
#include "app/WindowedLoop.hpp"
#endif
#if defined(QUORBEL_HAVE_WINDOW) && !defined(__EMSCRIPTEN__)
#include "app/WindowModule.hpp"
#endif
#if defined(__EMSCRIPTEN__) && defined(QUORBEL_HAVE_WINDOW)
#include "app/WebLoop.hpp"
#endif

namespace {

using namespace quorbel::exit_code;

quorbel::SessionSettings sessionSettings(const quorbel::CommandLineOptions& options) {
    quorbel::SessionSettings s;
    s.dataDir = options.dataDir;
    s.databaseUrl = options.databaseUrl;
    s.assetsDir = options.assetsDir;
    s.seed = options.seed;
    s.mute = options.mute;
    s.challengeLink = options.challengeLink;
    s.date = options.date;
    if (options.network == "on") s.network = true;
    if (options.network == "off") s.network = false;
    if (options.ads == "nofill") s.ads.fill = engine::AdFill::Never;
    if (options.ads == "fail") s.ads.fill = engine::AdFill::FailToLoad;
    if (options.adsViewer == "close") s.ads.viewer = engine::AdViewer::CloseEarly;
    if (options.adsViewer == "wait") s.ads.viewer = engine::AdViewer::Wait;
    return s;
}

/// Said once the game runs, so a game seen once can be had again with --seed.
void logSeed(quorbel::GameSession& session, const quorbel::CommandLineOptions& options) {
    session.world().log().info("seed: " + std::to_string(options.seed));
}

/// Opens --trace's file, when one is asked for; false with the reason on stderr.
bool openTrace(const quorbel::CommandLineOptions& options, std::ofstream& trace) {
    if (options.trace.empty()) return true;
    trace.open(options.trace, std::ios::out | std::ios::trunc);
    if (trace) return true;
    std::cerr << "quorbel: --trace: can't write " << options.trace << '\n';
    return false;
}

/// Whether every line reached --trace's file (true when there is none); false said on stderr.
bool traceWritten(const quorbel::CommandLineOptions& options, std::ofstream& trace) {
    trace.flush();
    if (!trace.is_open() || trace) return true;
    std::cerr << "quorbel: --trace: writing " << options.trace << " failed\n";
    return false;
}

int runLevel(quorbel::GameSession& session, const quorbel::CommandLineOptions& options,
             const quorbel::ReplayFile* replay) {
    std::string error;
    auto input = quorbel::LevelReplay::input(options, replay, error);
    if (!input) {
        std::cerr << "quorbel: " << error << '\n';
        return usage;
    }
    std::ofstream trace;
    if (!openTrace(options, trace)) return failed;
    quorbel::LevelRun::Report report;
    if (!quorbel::LevelRun::play(session, *options.level, input->holds, input->frames, std::cout, report,
                                 trace.is_open() ? &trace : nullptr)) {
        std::cerr << "quorbel: " << session.world().lastSceneError() << '\n';
        return failed;
    }
    if (!options.record.empty() && !quorbel::LevelReplay::record(options, input->holds, report.frames, error)) {
        std::cerr << "quorbel: " << error << '\n';
        return failed;
    }
    return traceWritten(options, trace) ? done : failed;
}

/// Opens --scene once the launcher's first frame has made the game services.
bool openScene(quorbel::GameSession& session, const quorbel::CommandLineOptions& options) {
    if (options.scene.empty()) return true;
    session.runFrames(1);
    if (session.world().loadSceneNow(options.scene)) return true;
    std::cerr << "quorbel: " << session.world().lastSceneError() << '\n';
    return false;
}

int runHeadless(quorbel::GameSession& session, const quorbel::CommandLineOptions& options) {
    if (!openScene(session, options)) return failed;
    long frame = 0;
    const engine::Device* device = session.world().service<engine::Device>();
    while (!quorbel::StopSignals::requested() && (!options.frames || frame < *options.frames) &&
           (device == nullptr || !device->quitRequested())) {
        session.world().runFrame(quorbel::GameSession::frameSeconds);
        ++frame;
    }
    return done;
}

/// Headless runs measure the game's own work per frame: every world frame, whoever runs it.
int withHeadlessStats(quorbel::GameSession& session, bool stats, const std::function<int()>& run) {
    if (!stats) return run();
    engine::FrameStats measured;
    session.world().measureFrames(&measured);
    const int code = run();
    session.world().measureFrames(nullptr);
    measured.print(std::cout);
    return code;
}

/// A failure before the first frame, said once on stderr and, when a window was asked for, in a
/// message box too: a player who started the game from a desktop menu never sees stderr.
int startFailure(const quorbel::CommandLineOptions& options, const std::string& message, int code) {
    std::cerr << "quorbel: " << message << '\n';
#if defined(QUORBEL_HAVE_WINDOW) && !defined(__EMSCRIPTEN__)
    // (A page says it over the canvas itself; SDL's message box there is a blocking alert.)
    if (!options.headless && !options.dumpStore) quorbel::WindowModule::showError("Quorbel cannot start", message);
#else
    (void)options;
#endif
    return code;
}

#ifdef QUORBEL_HAVE_WINDOW
quorbel::WindowedSettings windowedSettings(quorbel::GameSession& session, const quorbel::CommandLineOptions& options,
                                           engine::FrameStats::Clock::time_point started) {
    quorbel::WindowedSettings s;
    s.window.width = options.windowWidth;
    s.window.height = options.windowHeight;
    s.window.fullscreen = options.fullscreen;
    s.window.msaaSamples = options.msaa ? 4 : 0;
    s.frames = options.frames;
    // A screenshot is of a frame that has had time to settle: 60 frames unless told.
    if (!options.screenshot.empty() && !s.frames) s.frames = 60;
    s.screenshot = options.screenshot;
    s.scene = options.level ? quorbel::GameScenes::level(*options.level) : options.scene;
    s.stats = options.stats;
    s.started = started;
    if (options.adsViewerGiven) s.adViewer = session.ads().settings().viewer;
    return s;
}

#ifndef __EMSCRIPTEN__
int runWindowed(quorbel::GameSession& session, const quorbel::CommandLineOptions& options,
                engine::FrameStats::Clock::time_point started) {
    std::string error;
    auto holds = quorbel::HoldSchedule::parse(options.holdFrames, error);
    if (!holds) {
        std::cerr << "quorbel: --hold-frames: " << error << '\n';
        return usage;
    }
    const quorbel::WindowModuleEntry* module = quorbel::WindowModule::load(error);
    if (module == nullptr) {
        std::cerr << "quorbel: no window: " << error << '\n';
        return failed;
    }
    quorbel::WindowedSettings s = windowedSettings(session, options, started);
    if (!options.holdFrames.empty()) s.holds = &*holds;
    std::ofstream trace;
    if (!openTrace(options, trace)) return failed;
    if (trace.is_open()) s.trace = &trace;
    s.stopRequested = &quorbel::StopSignals::requested;
    auto loop = module->open(session, s, std::cerr);
    if (!loop) return failed;
    logSeed(session, options);
    while (loop->step(std::cout, std::cerr)) {
    }
    if (s.stats) loop->printStats(std::cout);
    if (!traceWritten(options, trace)) return failed;
    return loop->exitCode();
}
#endif
#endif

}  // namespace

int main(int argc, char** argv) {
#ifdef QUORBEL_HAVE_WINDOW
    const auto started = engine::FrameStats::Clock::now();
#endif
    int exitCode = done;
    auto options = quorbel::CommandLine::parse(argc, argv, exitCode);
    if (!options) return exitCode;
    quorbel::StopSignals::install();
    std::optional<quorbel::ReplayFile> replay;
    if (!options->replay.empty()) {
        std::string error;
        replay = quorbel::ReplayFile::load(options->replay, error);
        if (!replay) {
            std::cerr << "quorbel: --replay: " << error << '\n';
            return failed;
        }
        options->seed = replay->seed;  // the recorded game's random draws
    }

    if (options->dumpStore) return quorbel::StoreDump::run(*options, std::cout, std::cerr);
#if defined(QUORBEL_HAVE_WINDOW) && !defined(__EMSCRIPTEN__)
    // A window's module and the libraries under it load while the game opens and checks its
    // content; the window waits for it only if it is not loaded by then.
    std::jthread windowModule;
    if (!options->headless && !options->autoplay) {
        windowModule = std::jthread([] {
            std::string ignored;
            quorbel::WindowModule::load(ignored);
        });
    }
#endif
    quorbel::GameSession::Failure failure{};
    std::string message;
    auto session = quorbel::GameSession::open(sessionSettings(*options), failure, message);
    if (!session) {
        return startFailure(*options, message, failure == quorbel::GameSession::Failure::StoreLocked ? inUse : failed);
    }
    if (options->editor) {
        // A preview's device: the same but for sharing, which it never does.
        auto preview = std::make_shared<engine::Device>(
            engine::DeviceSettings{.versionCode = session->device().versionCode(), .editor = true});
        preview->setReachability(session->settings().network);
        session->world().provide(preview);
    }
#ifndef QUORBEL_HAVE_WINDOW
    if (!options->headless) {
        std::cerr << "quorbel: this build has no window (QUORBEL_BUILD_RENDER=OFF); running headless\n";
    }
#endif
    if (!session->start()) return startFailure(*options, session->startError(), failed);
#if defined(__EMSCRIPTEN__) && defined(QUORBEL_HAVE_WINDOW)
    // A page: the animation frame runs the game from here on, owning the session.
    if (!options->headless && !options->autoplay) {
        logSeed(*session, *options);
        auto settings = windowedSettings(*session, *options, started);
        return quorbel::WebLoop::start(std::move(session), std::move(settings), std::cout, std::cerr);
    }
#elif defined(QUORBEL_HAVE_WINDOW)
    if (!options->headless && !options->autoplay) return runWindowed(*session, *options, started);
#endif
    logSeed(*session, *options);
    return withHeadlessStats(*session, options->stats, [&] {
        if (options->autoplay) {
            const quorbel::AutoplayRunSettings autoplay{options->levels, replay ? &*replay : nullptr, options->record,
                                                        &quorbel::StopSignals::requested};
            return quorbel::AutoplayRun(*session, autoplay).run(std::cout, std::cerr);
        }
        if (options->level) return runLevel(*session, *options, replay ? &*replay : nullptr);
        return runHeadless(*session, *options);
    });
}
