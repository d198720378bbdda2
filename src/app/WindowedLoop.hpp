#pragma once
// The game in a window: opens the window and the renderer on a started session, then runs
// World::runFrame at 60 Hz with the renderer as the draw hook until the window is closed (or
// a set number of frames has run). Progress needs no saving at the end: the store commits
// every write as it happens.

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

#include "platform/render/FrameStats.hpp"
#include "platform/render/Window.hpp"

namespace quorbel {

class GameSession;
class HoldSchedule;

struct WindowedSettings {
    engine::WindowSettings window;
    /// Frames to run; nullopt runs until the window is closed.
    std::optional<long> frames;
    /// Saved after the last frame (then the loop ends); empty for none.
    std::filesystem::path screenshot;
    /// Scene opened once the launcher's first frame has made the game services; empty keeps
    /// the launcher.
    std::string scene;
    /// Holds the pointer on the frames it names (scripted runs); nullptr leaves it to the player.
    const HoldSchedule* holds = nullptr;
    /// Prints frame-time figures at the end.
    bool stats = false;
    /// When the program started, for the time to the first frame.
    engine::FrameStats::Clock::time_point started = engine::FrameStats::Clock::now();
};

class WindowedLoop {
public:
    /// Runs the game in a window; returns the process exit code (1 when the window, the
    /// renderer or the scene can't be made, with one line on `err`).
    static int run(GameSession& session, const WindowedSettings& settings, std::ostream& out, std::ostream& err);
};

}  // namespace quorbel
