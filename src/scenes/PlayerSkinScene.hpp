#pragma once
// "PlayerSkinScene": the skin shop — a camera, the shop's UI (balance, the paged grid of
// skins, page arrows, the back button, the purchase and shortage prompts) and the
// PlayerSkinManager with the item and page templates it copies.

#include <string_view>

#include "platform/core/SceneRegistry.hpp"

namespace engine {
class World;
}

namespace quorbel {

class PlayerSkinScene {
public:
    /// Builds the scene's objects in `world`.
    static engine::SceneResult build(engine::World& world, std::string_view sceneName);
};

}  // namespace quorbel
