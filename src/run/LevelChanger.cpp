#include "run/LevelChanger.hpp"

#include "platform/core/World.hpp"

namespace quorbel {

void LevelChanger::fadeToLevel(const std::string& level) {
    engine::World& w = world();
    // A double tap that reached this screen twice in one frame acts once.
    if (w.sceneSwitchAsked()) return;
    levelname = level;
    w.loadScene(levelname);
}

}  // namespace quorbel
