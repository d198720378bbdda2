#include "scenes/SceneCatalog.hpp"

#include <string>

#include "platform/core/World.hpp"
#include "scenes/LauncherScene.hpp"

namespace quorbel {

void SceneCatalog::registerAll(engine::World& world) {
    world.scenes().add(std::string(LauncherScene::name), &LauncherScene::build);
}

}  // namespace quorbel
