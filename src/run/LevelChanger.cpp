/*
 * Keeps the requested scene name, then has the world load it.
 */
#include "run/LevelChanger.hpp"

#include "platform/core/World.hpp"

namespace quorbel {

void LevelChanger::fadeToLevel(const std::string& level) {
    levelname = level;
    world().loadScene(levelname);
}

}  // namespace quorbel
