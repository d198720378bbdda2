#pragma once
// "Level<N>": a level built from assets/levels/Level<N>.json — the path with its road, start
// and end markers, the finish, the obstacle groups, the piece holder, the camera, the HUD and
// menus, and the LevelManager wired to all of them.

#include <optional>
#include <string_view>

#include "platform/core/SceneRegistry.hpp"

namespace engine {
class BezierPathComponent;
class GameObject;
class VertexPath;
class World;
}  // namespace engine

namespace quorbel {

struct LevelData;
class LevelManager;

class LevelScene {
public:
    /// The resource folder of the obstacle templates the level files name.
    static constexpr const char* obstacleFolder = "Prefabs/Obstacles";

    /// Builds the scene named `sceneName` from its level file.
    static engine::SceneResult build(engine::World& world, std::string_view sceneName);
    /// Builds a level scene from already-read data (tests and tools build levels this way).
    static engine::SceneResult buildFrom(engine::World& world, const LevelData& level);

private:
    static engine::SceneResult placeObstacles(engine::World& world, const LevelData& level,
                                              engine::GameObject& pathObject, engine::GameObject& container);
    /// The stripe of the first levels that shows where to let go (LetGoHint places it).
    static void buildLetGoMarker(engine::World& world, const LevelData& level, engine::BezierPathComponent& path);
    static void buildFinish(engine::World& world, const LevelData& level, engine::GameObject& pathObject);
    static engine::GameObject& buildCamera(engine::World& world, const LevelData& level, LevelManager& manager);
    static void buildStartGate(engine::World& world, const engine::VertexPath& path);
};

}  // namespace quorbel
