/*
 * Turns parsed command-line options into the settings of a windowed run. from() copies plain
 * values, then script() adds pointers into the caller's WindowedScript, which must neither move
 * nor die before the loop does.
 */
#include "app/WindowedOptions.hpp"

#include <iostream>

#include "app/Launch.hpp"
#include "session/ExitCode.hpp"

#include "services/GameScenes.hpp"
#include "session/CommandLine.hpp"
#include "session/GameSession.hpp"

namespace quorbel {

WindowedSettings WindowedOptions::from(GameSession& session, const CommandLineOptions& options,
                                       engine::FrameStats::Clock::time_point started) {
    WindowedSettings s;
    s.window.width = options.windowWidth;
    s.window.height = options.windowHeight;
    s.window.fullscreen = options.fullscreen;
    s.window.msaaSamples = options.msaa ? 4 : 0;
    s.frames = options.frames;
    // A screenshot is of a frame that has had time to settle: 60 frames unless told.
    if (!options.screenshot.empty() && !s.frames) s.frames = 60;
    s.screenshot = options.screenshot;
    // A level number wins over a scene name.
    s.scene = options.level ? GameScenes::level(*options.level) : options.scene;
    s.stats = options.stats;
    s.started = started;
    // Without the option the Wait default stands, whatever the session's ad settings say.
    if (options.adsViewerGiven) s.adViewer = session.ads().settings().viewer;
    return s;
}

int WindowedOptions::script(const CommandLineOptions& options, WindowedScript& script, WindowedSettings& s) {
    std::string error;
    script.holds = HoldSchedule::parse(options.holdFrames, error);
    if (!script.holds) {
        std::cerr << "quorbel: --hold-frames: " << error << '\n';
        return exit_code::usage;
    }
    // Left null without the option, so the player keeps the pointer.
    if (!options.holdFrames.empty()) s.holds = &*script.holds;
    if (!Launch::openTrace(options, script.trace)) return exit_code::failed;
    // With no file open the pointer stays null and nothing is traced.
    if (script.trace.is_open()) s.trace = &script.trace;
    return exit_code::done;
}

}  // namespace quorbel
