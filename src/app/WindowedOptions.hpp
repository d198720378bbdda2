#pragma once
// The windowed loop's settings as the command line gives them: shared by the faces that open
// a window (desktop/, web/).

#include <fstream>
#include <optional>

#include "app/WindowedLoop.hpp"
#include "platform/core/FrameStats.hpp"
#include "session/HoldSchedule.hpp"

namespace quorbel {

struct CommandLineOptions;
class GameSession;

/// A scripted window's --hold-frames and --trace, owned for as long as its loop runs.
struct WindowedScript {
    std::optional<HoldSchedule> holds;
    std::ofstream trace;
};

class WindowedOptions {
public:
    /// `started` is when the executable started, for the time to the first frame.
    static WindowedSettings from(GameSession& session, const CommandLineOptions& options,
                                 engine::FrameStats::Clock::time_point started);
    /// Parses --hold-frames into `script` and opens --trace's file there, and points `s` at
    /// them: a window plays the very run the same holds give headless, and traces it. The exit
    /// code of a mistake (one line on stderr), or exit_code::done.
    static int script(const CommandLineOptions& options, WindowedScript& script, WindowedSettings& s);
};

}  // namespace quorbel
