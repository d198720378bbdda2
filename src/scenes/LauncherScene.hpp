#pragma once
// "LauncherScene": the game services object (and, once built, the home screen).

#include <string_view>

#include "platform/core/SceneRegistry.hpp"

namespace engine {
class World;
}

namespace quorbel {

class LauncherScene {
public:
    static constexpr std::string_view name = "LauncherScene";
    /// Scene values of the GameManager object.
    static constexpr int totalLevel = 45;
    static constexpr int playerSkinIndex = 1;
    static constexpr int playerIndex = 0;

    /// Builds the scene's objects in `world`.
    static engine::SceneResult build(engine::World& world, std::string_view sceneName);
};

}  // namespace quorbel
