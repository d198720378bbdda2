#pragma once
// The windowed loop's settings as the command line gives them: shared by the faces that open
// a window (desktop/, web/).

#include "app/WindowedLoop.hpp"
#include "platform/core/FrameStats.hpp"

namespace quorbel {

struct CommandLineOptions;
class GameSession;

class WindowedOptions {
public:
    /// `started` is when the executable started, for the time to the first frame.
    static WindowedSettings from(GameSession& session, const CommandLineOptions& options,
                                 engine::FrameStats::Clock::time_point started);
};

}  // namespace quorbel
