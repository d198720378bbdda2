/*
 * Maps level numbers to scene names and files, and finds the level count and content folder of a
 * world. The world's GameSettings service decides when there is one; otherwise the resources root
 * is used, and levels are counted on disk at each call.
 */
#include "services/GameScenes.hpp"

#include <algorithm>
#include <charconv>
#include <system_error>

#include "platform/core/Resources.hpp"
#include "platform/core/World.hpp"
#include "services/GameSettings.hpp"

namespace quorbel {

std::string GameScenes::level(int number) { return std::string(levelPrefix) + std::to_string(number); }

// "Level12" gives 12 and "Level" alone gives nullopt. Leading zeros pass, so "Level007" gives 7
// although level(7) is "Level7".
std::optional<int> GameScenes::levelNumber(std::string_view sceneName) {
    if (!sceneName.starts_with(levelPrefix)) return std::nullopt;
    const std::string_view digits = sceneName.substr(levelPrefix.size());
    // Six digits reach at most 999999, which fits an int, so the from_chars result needs no check.
    if (digits.empty() || digits.size() > 6) return std::nullopt;
    // Digits only: "Level-1" or "Level+1" are not level scenes.
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    int number = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), number);
    return number;
}

std::filesystem::path GameScenes::levelFile(const std::filesystem::path& assetsDir, int number) {
    return assetsDir / "levels" / (level(number) + ".json");
}

// Files 0, 1 and 3 count as 2. A file system error lands in `ec` and ends the count like a missing
// file, without throwing.
int GameScenes::shippedLevelCount(const std::filesystem::path& assetsDir) {
    int count = 0;
    std::error_code ec;
    while (std::filesystem::is_regular_file(levelFile(assetsDir, count), ec)) ++count;
    return count;
}

int GameScenes::levelCount(engine::World& world) {
    const auto* settings = world.service<GameSettings>();
    return settings != nullptr ? settings->levelCount : shippedLevelCount(world.resources().root());
}

std::filesystem::path GameScenes::assetsDir(engine::World& world) {
    const auto* settings = world.service<GameSettings>();
    return settings != nullptr ? std::filesystem::path(settings->assetsDir) : world.resources().root();
}

}  // namespace quorbel
