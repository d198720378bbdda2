#pragma once
// The window side of the desktop game lives in a module (quorbel-window.so: the window, the
// renderer, the sound card and WindowedLoop) that the executable loads only when a window is
// asked for, so a headless run never loads SDL, GL, X11, Wayland, fontconfig or an audio
// library. The module has no engine of its own: it uses the executable's (which exports its
// symbols), so every static of the engine stays single.
//
// The module is found beside the executable, as the content is: `<dir of executable>/../lib/
// quorbel/quorbel-window.so`, which holds for bin/ and games/ alike; no search path is asked,
// so nothing outside the installed game can stand in for it.

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>

#include "app/WindowedLoop.hpp"

namespace quorbel {

class GameSession;

/// A windowed loop as the executable drives it. Virtual, so the executable calls into the
/// module without linking any of it.
class WindowedRun {
public:
    virtual ~WindowedRun() = default;
    /// WindowedLoop::step.
    virtual bool step(std::ostream& out, std::ostream& err) = 0;
    /// WindowedLoop::printStats.
    virtual void printStats(std::ostream& out) const = 0;
    /// WindowedLoop::exitCode.
    virtual int exitCode() const = 0;
};

/// What the module hands the executable.
struct WindowModuleEntry {
    /// The release the module was built as; the executable takes only its own.
    const char* version;
    /// Makes a WindowedLoop and opens it (WindowedLoop::open); nullptr once it said why on `err`.
    std::unique_ptr<WindowedRun> (*open)(GameSession& session, WindowedSettings settings, std::ostream& err);
    /// engine::ErrorWindow::show: the message box, or a window of its own where there is none.
    void (*showError)(const std::string& title, const std::string& message);
};

/// The module's section holding its release (NUL-terminated), read from the file before it is
/// loaded, so a module of another release is refused before any of its code runs.
inline constexpr const char* kWindowModuleReleaseSection = ".quorbel_release";

class WindowModule {
public:
    /// The module's file for `executable`: `<dir of executable>/../lib/quorbel/quorbel-window.so`.
    static std::filesystem::path besideExecutable(const std::filesystem::path& executable);
    /// The module beside the running executable, loaded on the first call and kept for the rest
    /// of the process (SDL's threads and exit handlers live in it); nullptr with `error` saying
    /// why when it is missing, can't be loaded or is of another release.
    static const WindowModuleEntry* load(std::string& error);
    /// Shows a start failure in a desktop message box through the module; nothing when the
    /// module can't be had (the caller has said it on stderr).
    static void showError(const std::string& title, const std::string& message);
};

}  // namespace quorbel

/// The module's one entry point, looked up by this name.
extern "C" const quorbel::WindowModuleEntry* quorbel_window_module();
