// quorbel: the game's executable. Everything it does lives in the game library; this file
// only reads the command line and runs the chosen loop.

#include <csignal>
#include <iostream>
#include <optional>

#include "app/AutoplayRun.hpp"
#include "app/CommandLine.hpp"
#include "app/GameSession.hpp"
#include "app/HoldSchedule.hpp"
#include "app/LevelReplay.hpp"
#include "app/LevelRun.hpp"
#include "app/ReplayFile.hpp"
#include "app/StoreDump.hpp"
#include "platform/core/World.hpp"
#include "platform/device/Device.hpp"

#ifdef QUORBEL_HAVE_WINDOW
#include "app/WindowedLoop.hpp"
#include "platform/render/FrameStats.hpp"
#endif

namespace {

// The type the language lets a signal handler write; volatile makes the loop read it afresh before
// each frame.
volatile std::sig_atomic_t stopRequested = 0;

// Only sets the flag. runHeadless sees it between frames, so the current frame is completed and
// main returns normally, destroying the session.
void requestStop(int) { stopRequested = 1; }

// Options given as words change a setting only when they match a value named here; otherwise the
// default of SessionSettings stays.
quorbel::SessionSettings sessionSettings(const quorbel::CommandLineOptions& options) {
    quorbel::SessionSettings s;
    s.dataDir = options.dataDir;
    s.databaseUrl = options.databaseUrl;
    s.assetsDir = options.assetsDir;
    s.seed = options.seed;
    if (options.network == "on") s.network = true;
    if (options.network == "off") s.network = false;
    if (options.ads == "nofill") s.ads.fill = engine::AdFill::Never;
    if (options.ads == "fail") s.ads.fill = engine::AdFill::FailToLoad;
    if (options.adsViewer == "close") s.ads.viewer = engine::AdViewer::CloseEarly;
    if (options.adsViewer == "wait") s.ads.viewer = engine::AdViewer::Wait;
    return s;
}

// Plays one level without a window; options.level must be set, which main checks. Returns 64 when
// no input can be made from the options or the replay, and 1 when the level can't be played or the
// recording can't be written.
int runLevel(quorbel::GameSession& session, const quorbel::CommandLineOptions& options,
             const quorbel::ReplayFile* replay) {
    std::string error;
    auto input = quorbel::LevelReplay::input(options, replay, error);
    if (!input) {
        std::cerr << "quorbel: " << error << '\n';
        return 64;
    }
    quorbel::LevelRun::Report report;
    if (!quorbel::LevelRun::play(session, *options.level, input->holds, input->frames, std::cout, report)) {
        std::cerr << "quorbel: " << session.world().lastSceneError() << '\n';
        return 1;
    }
    // Records the frames the run really took, which play has put in the report, together with the
    // holds it was played with.
    if (!options.record.empty() && !quorbel::LevelReplay::record(options, input->holds, report.frames, error)) {
        std::cerr << "quorbel: " << error << '\n';
        return 1;
    }
    return 0;
}

/// Opens --scene once the launcher's first frame has made the game services.
bool openScene(quorbel::GameSession& session, const quorbel::CommandLineOptions& options) {
    // No scene asked for is a success: the session stays where start() left it, and no extra frame
    // is run.
    if (options.scene.empty()) return true;
    session.runFrames(1);
    if (session.world().loadSceneNow(options.scene)) return true;
    std::cerr << "quorbel: " << session.world().lastSceneError() << '\n';
    return false;
}

// Runs the game with a fixed time step and no pacing, as fast as frames can be computed. The frame
// openScene may run is not part of the limit.
int runHeadless(quorbel::GameSession& session, const quorbel::CommandLineOptions& options) {
    // Installed only in this mode; the other loops don't look at stopRequested.
    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);
    if (!openScene(session, options)) return 1;
    long frame = 0;
    // Looked up once, after main has put any preview device in place. Without a device only a
    // signal or the frame limit ends the loop.
    const engine::Device* device = session.world().service<engine::Device>();
    while (stopRequested == 0 && (!options.frames || frame < *options.frames) &&
           (device == nullptr || !device->quitRequested())) {
        session.world().runFrame(quorbel::GameSession::frameSeconds);
        ++frame;
    }
    return 0;
}

#ifdef QUORBEL_HAVE_WINDOW
// Turns the command line into the windowed loop's settings. The schedule is parsed first, so a bad
// one ends with 64 before a window opens.
int runWindowed(quorbel::GameSession& session, const quorbel::CommandLineOptions& options,
                engine::FrameStats::Clock::time_point started) {
    std::string error;
    auto holds = quorbel::HoldSchedule::parse(options.holdFrames, error);
    if (!holds) {
        std::cerr << "quorbel: --hold-frames: " << error << '\n';
        return 64;
    }
    quorbel::WindowedSettings s;
    s.window.width = options.windowWidth;
    s.window.height = options.windowHeight;
    s.window.fullscreen = options.fullscreen;
    s.window.msaaSamples = options.msaa ? 4 : 0;
    s.frames = options.frames;
    // A screenshot is of a frame that has had time to settle: 60 frames unless told.
    if (!options.screenshot.empty() && !s.frames) s.frames = 60;
    s.screenshot = options.screenshot;
    // A level number wins over a scene name: level 3 opens "Level3" whatever the scene option
    // says.
    s.scene = options.level ? "Level" + std::to_string(*options.level) : options.scene;
    // s.holds points into the local schedule, which lives until run returns. Without the option it
    // stays null, and the pointer is left to the player.
    if (!options.holdFrames.empty()) s.holds = &*holds;
    s.stats = options.stats;
    s.started = started;
    // In a window the ads' viewer waits for the player by default, so the session's setting is
    // carried over only when it was asked for.
    if (options.adsViewerGiven) s.adViewer = session.ads().settings().viewer;
    return quorbel::WindowedLoop::run(session, s, std::cout, std::cerr);
}
#endif

}  // namespace

int main(int argc, char** argv) {
#ifdef QUORBEL_HAVE_WINDOW
    // Taken before the command line is read and the session opened, so the time to the first frame
    // includes both.
    const auto started = engine::FrameStats::Clock::now();
#endif
    int exitCode = 0;
    auto options = quorbel::CommandLine::parse(argc, argv, exitCode);
    // No options means the program is to end here, with the code parse has set.
    if (!options) return exitCode;
    std::optional<quorbel::ReplayFile> replay;
    if (!options->replay.empty()) {
        std::string error;
        replay = quorbel::ReplayFile::load(options->replay, error);
        if (!replay) {
            std::cerr << "quorbel: --replay: " << error << '\n';
            return 1;
        }
        // Replaces a seed from the command line, and must come before sessionSettings copies the
        // options, or the session would open with another seed.
        options->seed = replay->seed;  // the recorded game's random draws
    }

    quorbel::GameSession::Failure failure{};
    std::string message;
    auto session = quorbel::GameSession::open(sessionSettings(*options), failure, message);
    if (!session) {
        std::cerr << "quorbel: " << message << '\n';
        // A locked store has its own code, 2, so a caller can tell it from other failures to open,
        // which give 1.
        return failure == quorbel::GameSession::Failure::StoreLocked ? 2 : 1;
    }
    if (options->editor) {
        // A preview's device: the same but for sharing, which it never does.
        auto preview = std::make_shared<engine::Device>(
            engine::DeviceSettings{.versionCode = session->device().versionCode(), .editor = true});
        // The new device doesn't know the session's network setting, so it is passed on. All this
        // happens before start(), so the game starts with the preview device as the world's.
        preview->setReachability(session->settings().network);
        session->world().provide(preview);
    }
    // Needs only the opened store, so it prints and ends before the game is started.
    if (options->dumpStore) {
        quorbel::StoreDump::print(session->store(), std::cout);
        return 0;
    }
#ifndef QUORBEL_HAVE_WINDOW
    if (!options->headless) {
        std::cerr << "quorbel: this build has no window (QUORBEL_BUILD_RENDER=OFF); running headless\n";
    }
#endif
    if (!session->start()) {
        std::cerr << "quorbel: " << session->world().lastSceneError() << '\n';
        return 1;
    }
    // Tested before the window, so autoplay runs without one even when headless was not asked for.
    // The replay is passed by pointer and outlives the run.
    if (options->autoplay) {
        const quorbel::AutoplayRunSettings autoplay{options->levels, replay ? &*replay : nullptr, options->record};
        return quorbel::AutoplayRun(*session, autoplay).run(std::cout, std::cerr);
    }
#ifdef QUORBEL_HAVE_WINDOW
    if (!options->headless) return runWindowed(*session, *options, started);
#endif
    // Reached only when headless or in a build with no window; in a window, runWindowed opens the
    // level itself.
    if (options->level) return runLevel(*session, *options, replay ? &*replay : nullptr);
    return runHeadless(*session, *options);
}
