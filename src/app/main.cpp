// quorbel: the game's executable. Everything it does lives in the game library; this file
// only reads the command line and runs the chosen loop.

#include <fstream>
#include <functional>
#include <future>
#include <iostream>
#include <optional>

#include "session/AssetsLocation.hpp"
#include "session/CommandLine.hpp"
#include "session/ExitCode.hpp"
#include "session/GameSession.hpp"
#include "session/LevelRun.hpp"
#include "session/StopSignals.hpp"
#include "session/StoreDump.hpp"
#include "app/Launch.hpp"
#include "app/WindowFace.hpp"
#include "autoplay/AutoplayRun.hpp"
#include "autoplay/LevelReplay.hpp"
#include "autoplay/ReplayFile.hpp"
#include "platform/core/FrameStats.hpp"
#include "platform/core/QuotedText.hpp"
#include "platform/core/World.hpp"
#include "platform/device/Device.hpp"
#include "services/GameScenes.hpp"

namespace {

using namespace quorbel::exit_code;

quorbel::SessionSettings sessionSettings(const quorbel::CommandLineOptions& options) {
    quorbel::SessionSettings s;
    s.dataDir = options.dataDir;
    s.databaseUrl = options.databaseUrl;
    s.assetsDir = options.assetsDir;
    s.seed = options.seed;
    s.mute = options.mute;
    s.reducedMotion = options.reduceMotion;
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

/// A --level past the last level file is a mistake on the command line, said with the range the
/// content holds (counted from its files, which grow with each release). Nothing when the
/// content can't be found: the session says that in its own words.
std::optional<std::string> levelOutsideContent(const quorbel::CommandLineOptions& options) {
    if (!options.level) return std::nullopt;
    std::string ignored;
    const auto assets =
        quorbel::AssetsLocation::find(options.assetsDir, quorbel::AssetsLocation::runningExecutable(), ignored);
    if (!assets) return std::nullopt;
    const int count = quorbel::GameScenes::shippedLevelCount(*assets);
    if (count == 0 || *options.level < count) return std::nullopt;
    return "--level " + std::to_string(*options.level) + ": the game's levels are 0 to " + std::to_string(count - 1);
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
    if (!quorbel::Launch::openTrace(options, trace)) return failed;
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
    return quorbel::Launch::traceWritten(options, trace) ? done : failed;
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
    std::cerr << "quorbel: " << engine::oneLine(message) << '\n';
    if (!options.headless && !options.dumpStore) quorbel::WindowFace::showStartFailure(message);
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    const auto started = engine::FrameStats::Clock::now();
    int exitCode = done;
    auto options = quorbel::CommandLine::parse(argc, argv, exitCode);
    if (!options) return exitCode;
    if (const auto problem = levelOutsideContent(*options)) {
        std::cerr << "quorbel: " << *problem << " (see --help)\n";
        return usage;
    }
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
    const bool windowed = quorbel::WindowFace::available() && !options->headless && !options->autoplay;
    std::future<void> windowLoading;
    if (windowed) windowLoading = quorbel::WindowFace::preload();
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
    if (!quorbel::WindowFace::available() && !options->headless) {
        std::cerr << "quorbel: this build has no window (QUORBEL_BUILD_RENDER=OFF); running headless\n";
    }
    if (!session->start()) {
        const std::string error = session->startError();
        // The session's world goes before the error window makes its own: one world at a time.
        session.reset();
        return startFailure(*options, error, failed);
    }
    if (windowed) return quorbel::WindowFace::run(session, *options, started);
    quorbel::Launch::logSeed(*session, *options);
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
