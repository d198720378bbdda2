#pragma once
// What the desktop itself offers a game running in a window: opening a link with the
// system's handler (a browser, a mail program) and putting a text on the clipboard. Install
// them as the Device's link opener and clipboard writer while a window is open.

#include <string>

namespace engine {

class DesktopShell {
public:
    /// Hands `url` to the system's link handler; false when there is none or it refused.
    static bool openUrl(const std::string& url);
    /// Puts `text` on the clipboard (needs SDL's video, i.e. an open Window); false when it
    /// could not.
    static bool copyText(const std::string& text);
    /// Whether the system has a link handler at all. On Linux that is xdg-open on the PATH:
    /// SDL starts it without waiting and reports success even when there is none.
    static bool hasUrlHandler();
};

}  // namespace engine
