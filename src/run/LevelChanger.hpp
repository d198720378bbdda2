#pragma once
// The scene switcher every screen carries: remembers the scene it last switched to and loads
// it after the current frame, the frame the player chose it, in a window as in headless runs,
// replays and the level check. The next screen opens out of black (its ScreenFade) over the
// switch: the fade is picture only and holds nothing back. One switch a frame: once one is on
// its way a second is dropped, and the leaving screen's buttons take no more taps.

#include <string>

#include "platform/core/Behaviour.hpp"

namespace quorbel {

class LevelChanger : public engine::Cloneable<LevelChanger, engine::Behaviour> {
public:
    /// The scene most recently switched to through this changer.
    std::string levelname;

    /// Loads the scene named `level` after this frame.
    void fadeToLevel(const std::string& level);
};

}  // namespace quorbel
