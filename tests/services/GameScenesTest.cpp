// The count of shipped levels follows the level files, on real folders: a level file added
// to the folder is played, and a file the count would skip is caught here.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

#include "platform/core/World.hpp"
#include "services/GameManager.hpp"
#include "services/GameScenes.hpp"
#include "support/GameFixture.hpp"
#include "support/TempDir.hpp"

namespace fs = std::filesystem;
using quorbel::GameScenes;

namespace {

const fs::path shippedAssets = QUORBEL_SOURCE_DIR "/assets";

void touch(const fs::path& file) { std::ofstream(file) << "{}"; }

struct CountCase {
    std::initializer_list<int> files;
    int expected;
};

TEST(GameScenes, TheLevelCountStopsAtTheFirstNumberWithoutAFile) {
    for (const CountCase& c : {CountCase{{}, 0}, CountCase{{0}, 1}, CountCase{{0, 1, 2}, 3}, CountCase{{1, 2}, 0},
                               CountCase{{0, 1, 3}, 2}}) {
        test_support::TempDir assets("levels");
        fs::create_directories(assets.path() / "levels");
        for (int n : c.files) touch(GameScenes::levelFile(assets.path(), n));
        EXPECT_EQ(GameScenes::shippedLevelCount(assets.path()), c.expected) << c.files.size() << " files";
    }
    // A folder of the level's name is not a level.
    test_support::TempDir assets("levels");
    fs::create_directories(GameScenes::levelFile(assets.path(), 0));
    EXPECT_EQ(GameScenes::shippedLevelCount(assets.path()), 0);
    EXPECT_EQ(GameScenes::shippedLevelCount(assets.path() / "missing"), 0);
}

// Every file in the shipped folder is a level the game plays: a misnamed file or one after a
// gap in the numbers would never be reached.
TEST(GameScenes, EveryShippedLevelFileIsPlayed) {
    const int count = GameScenes::shippedLevelCount(shippedAssets);
    ASSERT_GT(count, 0);
    for (const auto& entry : fs::directory_iterator(shippedAssets / "levels")) {
        const std::string name = entry.path().filename().string();
        const auto number = entry.path().extension() == ".json" ? GameScenes::levelNumber(entry.path().stem().string())
                                                                 : std::nullopt;
        ASSERT_TRUE(number.has_value()) << name << " is not a level file (Level<N>.json)";
        EXPECT_LT(*number, count) << name << " comes after a missing level and is never played";
    }
}

class AddedLevel : public test_support::GameFixture {};

// The launcher counts the levels of the game's own assets folder, so one more file is one more
// level: the last level leads to it instead of back to an earlier one.
TEST_F(AddedLevel, IsCountedByTheLauncherAndLoads) {
    test_support::TempDir assets("assets");
    for (const auto& entry : fs::directory_iterator(shippedAssets)) {
        if (entry.path().filename() != "levels") fs::create_directory_symlink(entry.path(), assets.path() / entry.path().filename());
    }
    fs::create_directories(assets.path() / "levels");
    const int shipped = GameScenes::shippedLevelCount(shippedAssets);
    for (int n = 0; n < shipped; ++n) fs::create_symlink(GameScenes::levelFile(shippedAssets, n), GameScenes::levelFile(assets.path(), n));
    fs::copy_file(GameScenes::levelFile(shippedAssets, 0), GameScenes::levelFile(assets.path(), shipped));

    quorbel::SessionSettings settings;
    settings.network = false;
    settings.assetsDir = assets.path();
    startGame(settings);
    ASSERT_NE(quorbel::GameManager::manager.get(), nullptr);
    EXPECT_EQ(quorbel::GameManager::manager->totalLevel, shipped + 1);
    EXPECT_TRUE(world().loadSceneNow(GameScenes::level(shipped))) << world().lastSceneError();
}

}  // namespace
