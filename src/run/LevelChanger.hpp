#pragma once
// The scene switcher every screen carries: remembers the scene it last switched to and loads
// it (after the current frame).

#include <string>

#include "platform/core/Behaviour.hpp"

namespace quorbel {

class LevelChanger : public engine::Cloneable<LevelChanger, engine::Behaviour> {
public:
    /// The scene most recently switched to through this changer.
    std::string levelname;

    /// Loads the scene named `level`.
    void fadeToLevel(const std::string& level);
};

}  // namespace quorbel
