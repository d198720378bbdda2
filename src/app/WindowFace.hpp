#pragma once
// The window as this build has it: a desktop's window module (desktop/), a page's canvas
// (web/), or none (headless/: a build without the renderer, and the headless game under
// node). The build links one face; main() asks it and otherwise runs the game headless.

#include <future>
#include <memory>
#include <string>

#include "platform/core/FrameStats.hpp"

namespace quorbel {

struct CommandLineOptions;
class GameSession;

class WindowFace {
public:
    /// Whether this build opens a window.
    static bool available();
    /// Starts loading what a window needs, to run while the game opens and checks its
    /// content; the window waits for it only if it is not loaded by then. The future waits for
    /// the loading when it goes; nothing to load: an empty one.
    static std::future<void> preload();
    /// Shows a failure before the first frame to a player who asked for a window: one who
    /// started the game from a desktop menu never sees stderr.
    static void showStartFailure(const std::string& message);
    /// Runs the started game in a window; the exit code. A page's animation frame takes the
    /// session over and runs it after main() has returned.
    static int run(std::unique_ptr<GameSession>& session, const CommandLineOptions& options,
                   engine::FrameStats::Clock::time_point started);
};

}  // namespace quorbel
