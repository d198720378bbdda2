#pragma once
// An error that ends the program before its window exists, shown to the player, who may have
// started it from a desktop menu and never sees stderr. The desktop's own message box comes
// first; where SDL finds none it can use (no zenity, no X core fonts of the kind its X11 box
// asks for, as on a bare X server), a small window of the engine's own draws the message with
// the game's font instead, until the player closes it (the close button, Escape, Space or a
// click). Where no display exists at all, nothing is shown and it returns at once.
// Engine code: it knows nothing of any game.

#include <string>

namespace engine {

class ErrorWindow {
public:
    /// Shows `title` and `message` and waits until the player closes them.
    static void show(const std::string& title, const std::string& message);
};

}  // namespace engine
