#include "scenes/LauncherScene.hpp"

#include "platform/core/World.hpp"
#include "services/GameManager.hpp"

namespace quorbel {

engine::SceneResult LauncherScene::build(engine::World& world, std::string_view sceneName) {
    (void)sceneName;
    // The services object comes first so that its creation steps finish before any screen
    // of this scene reads the mirrors.
    engine::GameObject& services = world.createObject("GameManager");
    auto& manager = services.addComponent<GameManager>();
    manager.totalLevel = totalLevel;
    manager.playerSkinIndex = playerSkinIndex;
    manager.playerIndex = playerIndex;
    return {};
}

}  // namespace quorbel
