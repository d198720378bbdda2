// The game's window as the desktop sees it, through the real executable on the test's X
// display: its class is the desktop entry's name (so the desktop shows the entry's name and
// icon for it), it carries the game's icon, and F12 saves a screenshot where the player keeps
// pictures (the XDG pictures folder, else the data folder), saying where.

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "quorbel/BuildSettings.hpp"
#include "support/Process.hpp"
#include "support/TempDir.hpp"
#include "support/XWindowClose.hpp"

namespace {

namespace fs = std::filesystem;
using test_support::ProcessResult;
using test_support::ProcessSettings;

/// What the test reads of the game's window.
struct SeenWindow {
    bool found = false;
    std::string name;   ///< WM_CLASS's instance name
    std::string klass;  ///< WM_CLASS's class
    long iconWidth = 0;
    long iconHeight = 0;
    std::size_t iconColours = 0;  ///< distinct colours in the icon
};

// The result is empty when the property is absent or is not a 32-bit CARDINAL, so callers check
// the size before they index.
std::vector<unsigned long> cardinals(Display* display, ::Window window, const char* property) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> values;
    // The length counts 32-bit units, so 1 << 20 asks for up to 4 MiB at once; a 64x64 icon needs
    // 2 + 4096 = 4098 units and comes whole in one call.
    if (XGetWindowProperty(display, window, XInternAtom(display, property, False), 0, 1 << 20, False, XA_CARDINAL, &type,
                           &format, &count, &after, &data) == Success &&
        data != nullptr && format == 32) {
        // Xlib hands over format-32 items as an array of C longs, which are 8 bytes wide on 64-bit
        // Linux; reading them through a 32-bit type would split each value in two there.
        const auto* longs = reinterpret_cast<const unsigned long*>(data);
        values.assign(longs, longs + count);
    }
    // Outside the check above, because Xlib may have allocated a buffer even when the type or
    // format did not fit.
    if (data != nullptr) XFree(data);
    return values;
}

/// The viewable top-level window of process `pid` (_NET_WM_PID), waiting up to `limit`.
::Window windowOf(Display* display, pid_t pid, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // A game that dies at the start ends the wait at once instead of using up the whole limit.
    while (std::chrono::steady_clock::now() < deadline && test_support::processRunning(pid)) {
        for (::Window w : test_support::viewableWindowsTitled(display, "Quorbel")) {
            // The title alone could match another copy of the game on the same display, so the
            // process id decides.
            const auto owner = cardinals(display, w, "_NET_WM_PID");
            if (!owner.empty() && owner[0] == static_cast<unsigned long>(pid)) return w;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // 0 is X's None, no valid window, which the caller takes as "not found".
    return 0;
}

// Takes one reading of the window, with no waiting: iconWidth stays 0 while the icon is not set
// yet, and the caller polls on that. `found` is set unasked, since the caller already holds a
// window.
SeenWindow look(Display* display, ::Window window) {
    SeenWindow seen;
    seen.found = true;
    XClassHint hint{};
    if (XGetClassHint(display, window, &hint) != 0) {
        // Xlib allocates both strings, so they are copied into the result before they are freed.
        seen.name = hint.res_name != nullptr ? hint.res_name : "";
        seen.klass = hint.res_class != nullptr ? hint.res_class : "";
        XFree(hint.res_name);
        XFree(hint.res_class);
    }
    const auto icon = cardinals(display, window, "_NET_WM_ICON");
    // _NET_WM_ICON is width, height, then one ARGB value per pixel, so the pixels start at index
    // 2. Were several sizes stored one after another, the first would give the size while the
    // colours would be counted over all the rest.
    if (icon.size() >= 2) {
        seen.iconWidth = static_cast<long>(icon[0]);
        seen.iconHeight = static_cast<long>(icon[1]);
        std::set<unsigned long> colours(icon.begin() + 2, icon.end());
        seen.iconColours = colours.size();
    }
    return seen;
}

/// Presses and releases F12 in `window`, as the keyboard would.
void pressF12(Display* display, ::Window window) {
    for (int type : {KeyPress, KeyRelease}) {
        XEvent e{};
        e.xkey.type = type;
        e.xkey.display = display;
        e.xkey.window = window;
        e.xkey.root = DefaultRootWindow(display);
        // A key event carries a keycode, which depends on the display's keyboard map, so the
        // keysym is translated on this very display.
        e.xkey.keycode = XKeysymToKeycode(display, XK_F12);
        e.xkey.same_screen = True;
        // The event is addressed to the window itself, so the press does not depend on which
        // window has the input focus.
        XSendEvent(display, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &e);
        // Pushes the event out of Xlib's buffer before the pause; otherwise press and release
        // could leave together.
        XSync(display, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

struct Where {
    const char* name;
    const char* userDirs;  ///< user-dirs.dirs' text; nullptr for no file
    // Gets the folders as arguments because they are made per case inside the loop; a plain
    // function pointer, so the lambdas in the table can't capture.
    fs::path (*expected)(const fs::path& home, const fs::path& data);
};

class DesktopWindow : public ::testing::Test {
protected:
    test_support::TempDir scratch{"desktop-window"};
};

TEST_F(DesktopWindow, IsKnownByItsEntryCarriesItsIconAndSavesScreenshotsWithPictures) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
    const std::vector<Where> cases = {
        {"a pictures folder named in user-dirs.dirs, not made yet", "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
         [](const fs::path& home, const fs::path&) { return home / "Bilder"; }},
        {"no user-dirs.dirs", nullptr, [](const fs::path&, const fs::path& data) { return data; }},
        {"the pictures folder switched off (the home folder)", "XDG_PICTURES_DIR=\"$HOME/\"\n",
         [](const fs::path&, const fs::path& data) { return data; }},
    };
    for (const Where& c : cases) {
        // The case's index in the table names its folder ("0", "1", "2"), so a screenshot from one
        // case can't satisfy another.
        const fs::path root = scratch.path() / std::to_string(&c - cases.data());
        const fs::path home = root / "home";
        const fs::path data = root / "data";
        // Only the configuration folder is made beforehand; the data and pictures folders are left
        // for the game to create.
        fs::create_directories(home / ".config");
        if (c.userDirs != nullptr) std::ofstream(home / ".config" / "user-dirs.dirs") << c.userDirs;
        SeenWindow seen;
        bool saved = false;
        const fs::path folder = c.expected(home, data);
        ProcessSettings settings;
        settings.timeoutSeconds = 120;
        // Either variable inherited from the desktop would spoil the case: the first moves the
        // place where user-dirs.dirs is looked for, the second replaces the window class SDL sets.
        settings.unset = {"XDG_CONFIG_HOME", "SDL_VIDEO_X11_WMCLASS"};
        settings.add = {"HOME=" + home.string(), "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1"};
        // Works on the running game and leaves its findings in `seen` and `saved`, which are
        // checked once the process has ended.
        settings.act = [&](pid_t pid) {
            Display* display = XOpenDisplay(nullptr);
            if (display == nullptr) return;
            if (::Window w = windowOf(display, pid, std::chrono::seconds(60)); w != 0) {
                // The icon comes a moment after the window shows (once its GL context is made).
                for (int i = 0; i < 100 && (seen = look(display, w)).iconWidth == 0; ++i) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                }
                pressF12(display, w);
                // Waits up to 100 x 100 ms = 10 s. The error code keeps a folder that does not
                // exist yet from throwing; it just counts as empty for that round.
                for (int i = 0; i < 100 && !saved; ++i) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                    std::error_code ec;
                    for (const auto& f : fs::directory_iterator(folder, ec)) saved = saved || f.path().extension() == ".png";
                }
            }
            XCloseDisplay(display);
            ::kill(pid, SIGTERM);
        };
        const ProcessResult run = test_support::runProcess(
            QUORBEL_EXECUTABLE, {"--data-dir", data.string(), "--assets", QUORBEL_SOURCE_DIR "/assets", "--mute",
                                 "--window", "270x480", "--frames", "100000"},
            settings);
        // Fatal, as every later check would fail for the same reason; it also ends the remaining
        // cases.
        ASSERT_TRUE(seen.found) << c.name << ": no window\n" << run.err;
        EXPECT_EQ(seen.klass, quorbel::build::packageId) << c.name;
        EXPECT_EQ(seen.name, quorbel::build::packageId) << c.name;
        EXPECT_EQ(seen.iconWidth, 64) << c.name;
        EXPECT_EQ(seen.iconHeight, 64) << c.name;
        // A blank or single-coloured square would have the right size too, so the number of
        // colours tells a picture from a filler.
        EXPECT_GT(seen.iconColours, 20u) << c.name << ": the icon is no drawing";
        // The run is meant to end by the SIGTERM above, so 0 also shows that the signal leads to
        // an ordinary exit.
        EXPECT_EQ(run.exitCode, 0) << c.name << run.err;
        EXPECT_TRUE(saved) << c.name << ": nothing saved in " << folder << "\n" << run.out << run.err;
        // Said on the output, with the whole path.
        const std::string said = "screenshot: " + (folder / "quorbel-").string();
        EXPECT_NE(run.out.find(said), std::string::npos) << c.name << ": " << run.out;
    }
}

}  // namespace
