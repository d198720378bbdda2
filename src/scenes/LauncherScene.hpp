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
    /// Scene values of the GameManager object (`totalLevel` is the number of levels shipped).
    static constexpr int playerSkinIndex = 1;
    static constexpr int playerIndex = 0;

    /// Builds the scene's objects in `world`.
    static engine::SceneResult build(engine::World& world, std::string_view sceneName);
};

}  // namespace quorbel
