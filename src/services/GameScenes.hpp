#pragma once
// The names of the game's scenes and the levels it ships, in one place. Levels are the files
// assets/levels/Level<N>.json, counted from Level0 up to the first number without a file:
// a level file added to the folder is played (and checked by levelcheck) without touching
// code, and the scene of level N is "Level<N>".

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class World;
}

namespace quorbel {

class GameScenes {
public:
    /// The scene the game starts in: the services object and the home screen.
    static constexpr std::string_view launcher = "LauncherScene";
    /// The skin shop.
    static constexpr std::string_view skinShop = "PlayerSkinScene";
    /// Level scenes are this prefix and the level number.
    static constexpr std::string_view levelPrefix = "Level";

    /// The scene name of level `number`: "Level<N>".
    static std::string level(int number);
    /// The level number of a scene name "Level<N>" (N decimal digits, no sign), or nullopt.
    static std::optional<int> levelNumber(std::string_view sceneName);

    /// The file of level `number` under `assetsDir`.
    static std::filesystem::path levelFile(const std::filesystem::path& assetsDir, int number);
    /// How many levels `assetsDir` ships: the level files numbered 0, 1, 2, ... without a gap.
    static int shippedLevelCount(const std::filesystem::path& assetsDir);
    /// How many levels `world` plays: the session's count (made once, when it opened), or the
    /// resources root's when the world has no game settings (bare test worlds).
    static int levelCount(engine::World& world);
    /// The folder the game's content is read from in `world`: the session's assets folder,
    /// or the resources root when the world has no game settings (bare test worlds).
    static std::filesystem::path assetsDir(engine::World& world);
};

}  // namespace quorbel
