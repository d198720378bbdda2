// LevelManager: the level's obstacle set, and leaving the level — the next level with the
// interstitial cadence, the same level again, the home screen. (Run flow in LevelManager.cpp,
// display in LevelManagerDisplay.cpp.)

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>

#include "ghost/SpecialLevel.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/SaturatingAdd.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/UIText.hpp"
#include "run/LevelChanger.hpp"
#include "run/LevelManager.hpp"
#include "services/GameManager.hpp"
#include "services/GameScenes.hpp"
#include "services/LevelRange.hpp"

namespace quorbel {

namespace {

int labelNumber(const engine::Ref<engine::UIText>& label) {
    int n = 0;
    if (label) std::from_chars(label->text.data(), label->text.data() + label->text.size(), n);
    return n;
}

}  // namespace

void LevelManager::showObstacleSet() {
    const int count = static_cast<int>(Obstacles->childCount());
    world().log().info("<><<> " + std::to_string(count));
    if (special() != nullptr) {
        showSpecialObstacles();
        return;
    }
    GameManager* gm = GameManager::manager.get();
    const int total = gm != nullptr ? gm->obstacleTotalNumber : count;
    if (total >= count) {
        for (int i = 0; i < count; ++i) Obstacles->child(static_cast<std::size_t>(i)).setActive(true);
        return;
    }
    const std::vector<int> stored = gm->getObstecleNumber();
    if (stored.empty()) {
        drawObstacleSet(count, total);
        return;
    }
    for (int index : stored) {
        // A set stored for another (larger) level must not index past this one's obstacles.
        if (index >= 0 && index < count) Obstacles->child(static_cast<std::size_t>(index)).setActive(true);
    }
}

void LevelManager::showSpecialObstacles() {
    // Not the stored set: the special level names its own, or (the daily) draws it from its
    // date, so every device shows the same groups. Nothing is stored.
    SpecialLevel& s = *GameManager::manager->specialLevel;
    const int count = static_cast<int>(Obstacles->childCount());
    if (s.setup.obstacles.empty() && s.kind == SpecialLevel::Kind::Daily && s.obstacleCount < count) {
        engine::Random draw(s.drawSeed);
        while (static_cast<int>(s.setup.obstacles.size()) < s.obstacleCount) {
            const int index = draw.range(0, count);
            if (std::find(s.setup.obstacles.begin(), s.setup.obstacles.end(), index) == s.setup.obstacles.end()) {
                s.setup.obstacles.push_back(index);
            }
        }
    }
    for (int i = 0; i < count; ++i) {
        const bool named = std::find(s.setup.obstacles.begin(), s.setup.obstacles.end(), i) != s.setup.obstacles.end();
        Obstacles->child(static_cast<std::size_t>(i)).setActive(s.setup.obstacles.empty() || named);
    }
}

void LevelManager::drawObstacleSet(int count, int total) {
    std::vector<int> drawn;
    drawn.reserve(static_cast<std::size_t>(std::max(total, 0)));
    while (static_cast<int>(drawn.size()) < total) {
        int index = world().random().range(0, count);
        while (std::find(drawn.begin(), drawn.end(), index) != drawn.end()) index = world().random().range(0, count);
        Obstacles->child(static_cast<std::size_t>(index)).setActive(true);
        drawn.push_back(index);
    }
    GameManager::manager->setObstecleNumber(drawn);
}

void LevelManager::NextLevel() {
    GameManager* gm = GameManager::manager.get();
    if (gm == nullptr) return;
    // Once past the largest int the counter is above every threshold, as counting on would be.
    if (!gm->counterPastLimit && gm->counterStart == gm->counterMatch) {
        gm->ShowInterstitial();
    } else {
        changeLevel();
    }
    if (gm->counterPastLimit) return;
    if (gm->counterStart == gm->counterEnd) gm->counterStart = 0;
    // The counters come from the remote configuration, so the start can be the largest int.
    if (gm->counterStart == std::numeric_limits<int>::max()) {
        gm->counterPastLimit = true;
    } else {
        gm->counterStart += 1;
    }
}

void LevelManager::changeLevel() {
    world().log().info("<> " + std::to_string(labelNumber(currentLevelNumber)));
    GameManager* gm = GameManager::manager.get();
    if (gm == nullptr) return;
    // One transaction: a kill at any instant leaves the old level or the whole new one, never
    // a level number without a scene or a counter without its level.
    gm->storeTogether([this, gm] { advanceProgress(*gm); });
    switchTo(GameScenes::level(gm->levelNumber));
}

void LevelManager::advanceProgress(GameManager& gm) {
    gm.setLevelNumber(engine::saturatingAdd(gm.levelNumber, 1));
    gm.setLevelIncrement(engine::saturatingAdd(gm.getLevelIncrement(), 1));
    gm.levelNumber = gm.getLevelNumber();
    gm.levelIncrement = gm.getLevelIncrement();
    if (gm.levelNumber < gm.totalLevel) {
        gm.setLevelNumber(gm.levelNumber);
    } else {
        // Past the last level scene play wraps to the cap level, with one more obstacle.
        gm.setLevelNumber(LevelRange::capLevel);
        gm.setObstecleTotalNumber(engine::saturatingAdd(gm.obstacleTotalNumber, 1));
        gm.obstacleTotalNumber = gm.getObstecleTotalNumber();
    }
    gm.levelNumber = gm.getLevelNumber();
    gm.levelIncrement = gm.getLevelIncrement();
    gm.setObstecleNumber({});
    // The new level's marker starts from nothing; this level's best means nothing there.
    gm.setBestProgress(0.0f);
    gm.chooseNextColor();
}

void LevelManager::restartGame() {
    if (particalsObject) particalsObject->setActive(false);
    world().time().setTimeScale(1.0f);
    switchTo(world().sceneName());
}

void LevelManager::gotohome() {
    world().time().setTimeScale(1.0f);
    // Home ends the daily or the challenge: PLAY goes on with the stored progress.
    if (GameManager* gm = GameManager::manager.get()) gm->specialLevel.reset();
    switchTo(std::string(GameScenes::launcher));
}

void LevelManager::switchTo(const std::string& scene) {
    if (LevelChanger* changer = levelChanger.get()) {
        changer->fadeToLevel(scene);
    } else {
        world().loadScene(scene);
    }
}

}  // namespace quorbel
