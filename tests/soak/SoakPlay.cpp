#include "SoakPlay.hpp"

#include "session/GameSession.hpp"
#include "level/PlayerMovement.hpp"
#include "platform/core/Ref.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/UIButton.hpp"
#include "run/LevelChanger.hpp"
#include "run/LevelManager.hpp"
#include "services/GameManager.hpp"
#include "services/GameScenes.hpp"

namespace soak {

namespace {

using quorbel::LevelManager;
using quorbel::PlayerMovement;

/// Frames a short visit runs: the placement, the start and the body under way.
constexpr int briefFrames = 30;
/// A run that neither meets an obstacle nor the finish in this long is stuck.
constexpr int runFrameLimit = 60 * 60;
/// Loads, offers and the continue video (5 s of real time) all come well within this.
constexpr int waitFrameLimit = 60 * 15;
/// One load in this many ends in a hit (at least).
constexpr long hitEvery = 2;
/// One offered continue in this many is taken.
constexpr long continueEvery = 4;

/// Hold to top speed, then hold every other frame: the speed stays at 16-17 while the flash
/// meter (filled at 50/s, drained at 60/s) never fills, so an obstacle shatters the body
/// rather than the body the obstacle.
bool heldAt(int runFrame) { return runFrame < 17 || runFrame % 2 == 0; }

bool shown(const engine::Ref<engine::GameObject>& menu) { return menu && menu->activeInHierarchy(); }

/// Taps the button `name` under `parent`, as a finger would.
bool tap(engine::GameObject* parent, std::string_view name) {
    engine::GameObject* child = parent != nullptr ? parent->findChild(name) : nullptr;
    auto* button = child != nullptr ? child->getComponent<engine::UIButton>() : nullptr;
    return button != nullptr && button->click();
}

}  // namespace

bool SoakPlay::playUntil(long loads, long shatterFrames, std::string& failure) {
    while (counts_.loads < loads || counts_.shatterFrames < shatterFrames) {
        const quorbel::GameManager* gm = quorbel::GameManager::manager.get();
        // The launcher counts the shipped levels into totalLevel; without one, count them here.
        const int levels = gm != nullptr && gm->totalLevel > 0
                               ? gm->totalLevel
                               : quorbel::GameScenes::shippedLevelCount(quorbel::GameScenes::assetsDir(session_.world()));
        if (!loadLevel(static_cast<int>(counts_.loads % levels), failure)) return false;
        // Every other load ends in a hit, and more when the shattered frames fall behind, so
        // both totals are reached together and the hits are spread over every level.
        const bool hit = counts_.hits * hitEvery < counts_.loads ||
                         counts_.shatterFrames * loads < shatterFrames * counts_.loads;
        if (!hit) {
            runBriefly();
        } else if (!runIntoObstacle(failure) || !restartIfOffered(failure)) {
            return false;
        }
    }
    return true;
}

bool SoakPlay::loadLevel(int number, std::string& failure) {
    const std::string name = quorbel::GameScenes::level(number);
    const engine::Ref<LevelManager> previous = LevelManager::manager;
    // Through the scene switcher the level's menus use; the launcher has none for a level.
    if (quorbel::LevelChanger* changer = previous ? previous->levelChanger.get() : nullptr) {
        changer->fadeToLevel(name);
    } else {
        session_.world().loadScene(name);
    }
    return waitForNewLevel(previous, name, failure);
}

bool SoakPlay::restartIfOffered(std::string& failure) {
    const engine::Ref<LevelManager> previous = LevelManager::manager;
    if (!previous || !shown(previous->restartMenu)) return true;  // the run reached the finish
    const std::string name = session_.world().sceneName();
    if (!tap(previous->restartMenu.get(), "Restart")) {
        failure = name + ": the restart offer took no tap";
        return false;
    }
    if (!waitForNewLevel(previous, name, failure)) return false;
    runBriefly();
    return true;
}

bool SoakPlay::waitForNewLevel(const engine::Ref<LevelManager>& previous, const std::string& name,
                               std::string& failure) {
    engine::World& world = session_.world();
    for (int i = 0; i < waitFrameLimit; ++i) {
        frame(false);
        // The old controller is gone once its scene is, and the new one exists from the build.
        if (previous || !LevelManager::manager) continue;
        if (world.sceneName() != name) break;
        ++counts_.loads;
        return true;
    }
    failure = name + " did not load (scene \"" + world.sceneName() + "\"): " + world.lastSceneError();
    return false;
}

void SoakPlay::runBriefly() {
    for (int f = 0; f < briefFrames; ++f) frame(heldAt(f));
}

bool SoakPlay::runIntoObstacle(std::string& failure) {
    if (!runUntilStopped()) {
        failure = session_.world().sceneName() + ": no hit and no finish in " + std::to_string(runFrameLimit) +
                  " frames";
        return false;
    }
    const PlayerMovement* body = PlayerMovement::movement.get();
    if (body != nullptr && body->isGameOver) {
        ++counts_.finishes;
        return true;
    }
    ++counts_.hits;
    if (!waitForOffer(failure)) return false;
    LevelManager* level = LevelManager::manager.get();
    if (!shown(level->cotinueMenu)) return true;  // the restart offer
    // The continue video runs five seconds of real time: take it now and then, decline it
    // otherwise (which brings the restart offer at once).
    if (counts_.hits % continueEvery != 1) {
        if (tap(level->cotinueMenu.get(), "NoThanks") && shown(level->restartMenu)) return true;
        failure = session_.world().sceneName() + ": declining the continue did not bring the restart offer";
        return false;
    }
    if (!takeContinue(failure)) return false;
    ++counts_.continues;
    return runIntoObstacle(failure);
}

bool SoakPlay::runUntilStopped() {
    for (int f = 0; f < runFrameLimit; ++f) {
        frame(heldAt(f));
        const LevelManager* level = LevelManager::manager.get();
        const PlayerMovement* body = PlayerMovement::movement.get();
        if (level == nullptr || body == nullptr) return false;
        if (body->isGameOver || !body->gameObject().activeSelf()) return true;
    }
    return false;
}

bool SoakPlay::waitForOffer(std::string& failure) {
    for (int i = 0; i < waitFrameLimit; ++i) {
        frame(false);
        const LevelManager* level = LevelManager::manager.get();
        if (level != nullptr && (shown(level->cotinueMenu) || shown(level->restartMenu))) return true;
    }
    failure = session_.world().sceneName() + ": neither the continue nor the restart offer after a hit";
    return false;
}

bool SoakPlay::takeContinue(std::string& failure) {
    LevelManager* level = LevelManager::manager.get();
    if (!tap(level->cotinueMenu.get(), "Offer")) {
        failure = session_.world().sceneName() + ": the continue offer took no tap";
        return false;
    }
    for (int i = 0; i < waitFrameLimit; ++i) {
        frame(false);
        level = LevelManager::manager.get();
        const PlayerMovement* body = PlayerMovement::movement.get();
        if (level == nullptr || body == nullptr) break;
        if (level->isGameStart && body->gameObject().activeSelf()) return true;
    }
    failure = session_.world().sceneName() + ": the continue video never put the body back on the road";
    return false;
}

void SoakPlay::frame(bool held) {
    session_.world().input().setPointerHeld(held);
    session_.runFrames(1);
    ++counts_.frames;
    if (piecesOnRoad()) ++counts_.shatterFrames;
}

bool SoakPlay::piecesOnRoad() const {
    const LevelManager* level = LevelManager::manager.get();
    if (level == nullptr || !level->expoldObjects) return false;
    const engine::GameObject& holder = *level->expoldObjects;
    for (std::size_t i = 0; i < holder.childCount(); ++i) {
        if (holder.child(i).activeSelf()) return true;
    }
    return false;
}

}  // namespace soak
