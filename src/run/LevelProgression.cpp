// LevelManager: the level's obstacle set, and leaving the level — the next level with the
// interstitial cadence, the same level again, the home screen. (Run flow in LevelManager.cpp,
// display in LevelManagerDisplay.cpp.)

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>

#include "platform/core/World.hpp"
#include "platform/ui/UIText.hpp"
#include "run/LevelChanger.hpp"
#include "run/LevelManager.hpp"
#include "scenes/LauncherScene.hpp"
#include "services/GameManager.hpp"

namespace quorbel {

namespace {

constexpr int capLevel = 40;

int labelNumber(const engine::Ref<engine::UIText>& label) {
    int n = 0;
    if (label) std::from_chars(label->text.data(), label->text.data() + label->text.size(), n);
    return n;
}

}  // namespace

void LevelManager::showObstacleSet() {
    const int count = static_cast<int>(Obstacles->childCount());
    world().log().info("<><<> " + std::to_string(count));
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
    if (gm->counterStart == gm->counterMatch) {
        gm->ShowInterstitial();
    } else {
        changeLevel();
    }
    if (gm->counterStart == gm->counterEnd) gm->counterStart = 0;
    // The counters come from the remote configuration, so the start can be the largest int:
    // it stays there (above both thresholds, so no more interstitials) rather than overflow.
    if (gm->counterStart < std::numeric_limits<int>::max()) gm->counterStart += 1;
}

void LevelManager::changeLevel() {
    world().log().info("<> " + std::to_string(labelNumber(currentLevelNumber)));
    GameManager* gm = GameManager::manager.get();
    if (gm == nullptr) return;
    gm->setLevelNumber(gm->levelNumber + 1);
    gm->setLevelIncrement(gm->getLevelIncrement() + 1);
    gm->levelNumber = gm->getLevelNumber();
    gm->levelIncrement = gm->getLevelIncrement();
    if (gm->levelNumber < gm->totalLevel) {
        gm->setLevelNumber(gm->levelNumber);
    } else {
        // Past the last level scene play wraps to the cap level, with one more obstacle.
        gm->setLevelNumber(capLevel);
        gm->setObstecleTotalNumber(gm->obstacleTotalNumber + 1);
        gm->obstacleTotalNumber = gm->getObstecleTotalNumber();
    }
    gm->levelNumber = gm->getLevelNumber();
    gm->levelIncrement = gm->getLevelIncrement();
    gm->setObstecleNumber({});
    json_ = gm->getColors();
    gm->chooseNextColor();
    switchTo("Level" + std::to_string(gm->levelNumber));
}

void LevelManager::restartGame() {
    if (particalsObject) particalsObject->setActive(false);
    world().time().setTimeScale(1.0f);
    switchTo(world().sceneName());
}

void LevelManager::gotohome() {
    world().time().setTimeScale(1.0f);
    switchTo(std::string(LauncherScene::name));
}

void LevelManager::switchTo(const std::string& scene) {
    if (LevelChanger* changer = levelChanger.get()) {
        changer->fadeToLevel(scene);
    } else {
        world().loadScene(scene);
    }
}

void LevelManager::incrementDiamondScore(int score) {
    if (GameManager* gm = GameManager::manager.get()) gm->diamondScore += score;
    showDiamondScore();
}

}  // namespace quorbel
