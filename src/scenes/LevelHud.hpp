#pragma once
// The level's UI: level labels and progress bar, pause button, flash meter, diamond counter,
// and the pause, continue, restart, reward and level-complete menus, with the child indexes
// the level controller relies on (emoji groups at child 3; the continue menu's countdown image
// at child 0 and its decline control at child 2; the flash meter's three images).

namespace engine {
class World;
}

namespace quorbel {

struct LevelData;
class LevelManager;

class LevelHud {
public:
    /// Builds the UI of a level scene and hands every piece to `manager`.
    static void build(engine::World& world, LevelManager& manager, const LevelData& level);
};

}  // namespace quorbel
