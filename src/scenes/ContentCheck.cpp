#include "scenes/ContentCheck.hpp"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/core/FileKind.hpp"
#include "platform/core/QuotedText.hpp"
#include "platform/core/Resources.hpp"
#include "platform/core/World.hpp"
#include "scenes/LevelData.hpp"
#include "scenes/LevelFile.hpp"
#include "services/LevelRange.hpp"
#include "scenes/LevelScene.hpp"
#include "services/GameScenes.hpp"
#include "services/SkinTemplates.hpp"

namespace quorbel {

namespace {

namespace fs = std::filesystem;

/// "Skin07.json": the file of skin `number`.
std::string skinFileName(int number) {
    char name[32];
    std::snprintf(name, sizeof name, "Skin%02d.json", number);
    return name;
}

/// How many skin files the folder has, whatever they are (a directory or a dangling link
/// named like one still takes a number).
int countSkinNames(const fs::path& folder) {
    std::error_code ec;
    int count = 0;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("Skin") && entry.path().extension() == ".json") ++count;
    }
    return count;
}

}  // namespace

/// The level files read and checked on their own (LevelFile::load) by a few threads: reading
/// them and measuring their roads is most of the start-up's work, and needs nothing of the
/// world, so it runs while the templates load into the world on the calling thread.
class ContentCheck::LevelReads {
public:
    struct Read {
        LevelData level;
        std::string error;
        bool ok = false;
    };

    LevelReads(const fs::path& assets, int count) : assets_(assets), reads_(static_cast<std::size_t>(count)) {
        const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
        try {
            for (unsigned i = 0; i < threads; ++i) workers_.emplace_back([this] { work(); });
        } catch (const std::system_error&) {
            // No threads here (a browser page built without them): wait() reads them all.
        }
    }
    ~LevelReads() { join(); }
    LevelReads(const LevelReads&) = delete;
    LevelReads& operator=(const LevelReads&) = delete;

    /// Every level's read, in level order, once all are done; the calling thread takes its share.
    const std::vector<Read>& wait() {
        work();
        join();
        return reads_;
    }

private:
    // std::thread rather than std::jthread: the browser build's C++ library has no jthread.
    void join() {
        for (std::thread& w : workers_) {
            if (w.joinable()) w.join();
        }
        workers_.clear();
    }

    void work() {
        for (std::size_t n; (n = next_.fetch_add(1)) < reads_.size();) {
            Read& r = reads_[n];
            r.ok = LevelFile::load(GameScenes::levelFile(assets_, static_cast<int>(n)), r.level, r.error);
        }
    }

    const fs::path assets_;
    std::vector<Read> reads_;
    std::atomic<std::size_t> next_{0};
    std::vector<std::thread> workers_;
};

std::string ContentCheck::absence(const fs::path& file) {
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (!fs::exists(status)) return "missing";
    return engine::FileKind::of(status) + ", not a file the game can read";
}

std::string ContentCheck::run(engine::World& world, int totalLevel) {
    // A content folder that is not there at all says so, rather than naming the first file in it.
    const fs::path assets = GameScenes::assetsDir(world);
    if (std::error_code ec; !fs::is_directory(assets, ec)) {
        return assets.string() + ": no such folder (the game's content; --assets or QUORBEL_ASSETS_DIR)";
    }
    LevelReads levels(assets, totalLevel);
    if (std::string bad = checkSkins(world); !bad.empty()) return bad;
    return checkLevels(world, totalLevel, levels);
}

std::string ContentCheck::checkSkins(engine::World& world) {
    const fs::path folder = world.resources().root() / SkinTemplates::folder;
    const int count = countSkinNames(folder);
    if (count == 0) return folder.string() + ": no skin templates";
    for (int number = 0; number < count; ++number) {
        const fs::path file = folder / skinFileName(number);
        std::error_code ec;
        if (!fs::is_regular_file(file, ec)) return file.string() + ": " + absence(file) + " (skins are numbered by their files)";
        if (!std::ifstream(file).good()) return file.string() + ": cannot be read";
    }
    const engine::TemplateLoad skins = world.resources().loadAll(SkinTemplates::folder);
    return skins.ok() ? std::string() : skins.error;
}

std::string ContentCheck::checkLevels(engine::World& world, int totalLevel, LevelReads& levels) {
    const fs::path assets = GameScenes::assetsDir(world);
    if (std::string gap = checkLevelNumbering(assets, totalLevel); !gap.empty()) return gap;
    std::set<std::string> obstacleNames;
    const engine::TemplateLoad obstacles = world.resources().loadAll(LevelScene::obstacleFolder);
    if (!obstacles.ok()) return obstacles.error;
    for (const engine::GameObject* t : obstacles.templates) obstacleNames.insert(t->name());
    const std::vector<LevelReads::Read>& reads = levels.wait();
    for (int number = 0; number < totalLevel; ++number) {
        const fs::path file = GameScenes::levelFile(assets, number);
        const LevelReads::Read& read = reads[static_cast<std::size_t>(number)];
        if (!read.ok) return read.error;
        for (const ObstaclePlacement& o : read.level.obstacles) {
            if (obstacleNames.count(o.prefab) == 0) {
                return file.string() + ": no obstacle template " + engine::quotedText(o.prefab) + " in " +
                       LevelScene::obstacleFolder;
            }
        }
    }
    return {};
}

std::string ContentCheck::checkLevelNumbering(const fs::path& assets, int totalLevel) {
    // Levels are played from Level0 up to the first missing number; one missing in the middle
    // would silently drop every level after it.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(assets / "levels", ec)) {
        const std::string stem = entry.path().stem().string();
        const auto number = GameScenes::levelNumber(stem);
        if (entry.path().extension() != ".json" || !number || *number < totalLevel) continue;
        const fs::path gap = GameScenes::levelFile(assets, totalLevel);
        return gap.string() + ": " + absence(gap) + " (" + entry.path().filename().string() +
               " and the levels after the gap would never be played)";
    }
    if (totalLevel == 0) {
        const fs::path first = GameScenes::levelFile(assets, 0);
        return first.string() + ": " + absence(first) + " (no levels)";
    }
    if (!LevelRange::exists(LevelRange::capLevel, totalLevel)) {
        return GameScenes::levelFile(assets, LevelRange::capLevel).string() +
               ": missing (play goes on there after the last level)";
    }
    return {};
}

}  // namespace quorbel
