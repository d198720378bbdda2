#pragma once
// The game in a browser page. A page may not block, so there is no loop in main(): the
// browser's animation frame runs one WindowedLoop step per frame while something moves; while
// nothing needs the next one, the loop sleeps off the animation frame on a timer, and the
// page's input wakes it (quorbel_wake). The session and the loop
// therefore belong to the frame callback, not to main()'s stack, which is gone once main()
// returns; they end with the game (Device::quit), the page keeping its last picture.

#include <iosfwd>
#include <memory>

#include "app/WindowedLoop.hpp"

namespace quorbel {

class GameSession;

class WebLoop {
public:
    /// Opens the window (the page's canvas) and the renderer on `session` and hands both to
    /// the animation frame. 0 once the game runs; 1 with one line on `err` when it can't open.
    static int start(std::unique_ptr<GameSession> session, WindowedSettings settings, std::ostream& out,
                     std::ostream& err);
};

}  // namespace quorbel
