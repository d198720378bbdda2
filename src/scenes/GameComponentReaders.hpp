#pragma once
// How the game's own behaviours are read from template files (obstacle motion, rotators).

namespace engine {
class Resources;
}

namespace quorbel {

class GameComponentReaders {
public:
    /// Registers "SelfRotation", "RotateFan", "PlaneFanRotation", "LoadingRotation",
    /// "RotateBackground", "ObstacleSlide", "ObstacleLift" and "ObstacleSwing".
    static void registerAll(engine::Resources& resources);
};

}  // namespace quorbel
