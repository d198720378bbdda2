#pragma once
// How the game's own behaviours are read from template files (obstacle motion, rotators).

namespace engine {
class MaterialLibrary;
class Resources;
}  // namespace engine

namespace quorbel {

class GameComponentReaders {
public:
    /// Registers "SelfRotation", "RotateFan", "PlaneFanRotation", "LoadingRotation",
    /// "RotateBackground", "ObstacleSlide", "ObstacleLift" and "ObstacleSwing".
    static void registerAll(engine::Resources& resources);
    /// Registers every reader the game's template files use: the engine's graphics, effects
    /// and physics readers (drawing with `materials`, which must outlive them) and the game's.
    static void registerEveryReader(engine::Resources& resources, engine::MaterialLibrary& materials);
};

}  // namespace quorbel
