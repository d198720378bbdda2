#pragma once
// The content the game will load, checked once at start-up: a broken level found only when the
// player reaches it would strand them mid-game, so the game refuses to start instead. Checks
// every level file the progression can reach, every obstacle template the levels name, and the
// skin templates, whose file order gives skin numbers, so one missing file would shift them all.

#include <filesystem>
#include <string>

namespace engine {
class World;
}

namespace quorbel {

class ContentCheck {
public:
    /// Empty when everything loads; else one line naming the first bad file and what is wrong.
    /// `totalLevel` is the number of level files shipped (Level0 up to the first gap).
    /// Templates stay loaded in `world`'s resources, where the scenes find them later.
    static std::string run(engine::World& world, int totalLevel);

private:
    class LevelReads;
    static std::string checkSkins(engine::World& world);
    static std::string checkLevels(engine::World& world, int totalLevel, LevelReads& levels);
    static std::string checkLevelNumbering(const std::filesystem::path& assets, int totalLevel);
    /// Why `file` is not there to read: "missing", or what it is instead ("a folder, ...").
    static std::string absence(const std::filesystem::path& file);
};

}  // namespace quorbel
