#pragma once
// What the browser offers a game running in a page, as DesktopShell does on a desktop:
// opening a link in a new tab, sharing a text (the share sheet where the browser has one,
// the clipboard otherwise), and telling the page that the game is running or has ended, and
// which scene it shows (the page's back button and its updates wait for the right one).

#include <string>

namespace engine {

class WebShell {
public:
    /// Opens `url` in a new tab (without giving it this page); false when the browser refused.
    static bool openUrl(const std::string& url);
    /// Offers `text` to the share sheet, or puts it on the clipboard; false when neither is
    /// there. Either finishes after this call returns.
    static bool copyText(const std::string& text);
    /// Tells the page the first frame is on its way (it takes the loading screen down).
    static void gameStarted();
    /// Tells the page the game has ended with `exitCode`.
    static void gameEnded(int exitCode);
    /// Tells the page the game now shows the scene `name`.
    static void sceneShown(const std::string& name);
};

}  // namespace engine
