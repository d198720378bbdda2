#pragma once
// What the platform offers a game running in a window: opening a link (desktop/: with the
// system's handler, a browser or a mail program; web/: in a new tab, without giving it this
// page), handing a text on (desktop/: the clipboard; web/: the share sheet where the browser
// has one, the clipboard otherwise), and telling a page that the game runs or has ended
// and which scene it shows.
// Install the first two as the Device's link opener and clipboard writer while a window is
// open.

#include <string>

namespace engine {

class Shell {
public:
    /// Hands `url` on; false when there is no handler or it refused.
    static bool openUrl(const std::string& url);
    /// Hands `text` on (needs SDL's video, i.e. an open Window, on a desktop); false when it
    /// could not. A page's share sheet finishes after this call returns.
    static bool copyText(const std::string& text);
    /// Tells the page the first frame is on its way (it takes the loading screen down);
    /// nothing on a desktop.
    static void gameStarted();
    /// Tells the page the game has ended with `exitCode`; nothing on a desktop.
    static void gameEnded(int exitCode);
    /// Tells the page the game now shows the scene `name` (the page's back button and its
    /// updates wait for the right one); nothing on a desktop.
    static void sceneShown(const std::string& name);
};

}  // namespace engine
