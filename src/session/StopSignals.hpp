#pragma once
// SIGINT, SIGTERM and SIGHUP ask the game to stop: every loop checks requested() between frames
// and ends as it would at its last frame, so the store is closed and the lock released. The
// handler only sets a flag; nothing else is safe inside a signal handler.

namespace quorbel {

class StopSignals {
public:
    /// Installs the handlers (before the window, so SDL leaves them in place).
    static void install();
    /// True once one of the signals arrived.
    static bool requested();
};

}  // namespace quorbel
