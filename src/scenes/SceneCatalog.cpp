/*
 * Fills the world's scene registry: the launcher and the shop under their exact names, the levels
 * under a shared prefix, so one builder serves names such as "Level7".
 */
#include "scenes/SceneCatalog.hpp"

#include <string>

#include "platform/core/World.hpp"
#include "scenes/LauncherScene.hpp"
#include "scenes/LevelScene.hpp"
#include "scenes/PlayerSkinScene.hpp"

namespace quorbel {

void SceneCatalog::registerAll(engine::World& world) {
    world.scenes().add(std::string(LauncherScene::name), &LauncherScene::build);
    world.scenes().add(std::string(PlayerSkinScene::name), &PlayerSkinScene::build);
    world.scenes().addPrefix(std::string(LevelScene::prefix), &LevelScene::build);
}

}  // namespace quorbel
