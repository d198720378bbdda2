/*
 * Ties the launcher and the skin shop to one builder each by their full names, and the levels to a
 * single shared builder by the prefix of theirs.
 */
#include "scenes/SceneCatalog.hpp"

#include <string>

#include "platform/core/World.hpp"
#include "scenes/LauncherScene.hpp"
#include "scenes/LevelScene.hpp"
#include "scenes/PlayerSkinScene.hpp"
#include "services/GameScenes.hpp"

namespace quorbel {

void SceneCatalog::registerAll(engine::World& world) {
    world.scenes().add(std::string(GameScenes::launcher), &LauncherScene::build);
    world.scenes().add(std::string(GameScenes::skinShop), &PlayerSkinScene::build);
    world.scenes().addPrefix(std::string(GameScenes::levelPrefix), &LevelScene::build);
}

}  // namespace quorbel
