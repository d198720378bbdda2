// One change of the game's progress, made the way the game makes it, for the write-kill test:
//   store_change <data-dir> prepare <level> <score>  stores a starting point and exits
//   store_change <data-dir> level                    plays into the stored level and moves on
//   store_change <data-dir> buy                      buys skin 3 in the shop
//   store_change <data-dir> best                     finishes Level0 (no obstacles): its best and ghost
//   store_change <data-dir> daily                    finishes a daily level: its result, streak and prize
// Run with QUORBEL_STORE_KILL_AT_WRITE=N (the stress tree's store) it dies before write N.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "ghost/DailyLevel.hpp"
#include "ghost/SpecialLevel.hpp"
#include "level/PlayerMovement.hpp"
#include "session/GameSession.hpp"
#include "menus/PlayerSkinManager.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/UIButton.hpp"
#include "run/LevelManager.hpp"
#include "services/GameManager.hpp"

namespace {

std::unique_ptr<quorbel::GameSession> openGame(const char* dataDir) {
    quorbel::SessionSettings settings;
    settings.dataDir = dataDir;
    settings.assetsDir = QUORBEL_SOURCE_DIR "/assets";
    settings.seed = 7;
    settings.network = false;
    settings.logToStderr = false;
    quorbel::GameSession::Failure failure{};
    std::string message;
    auto session = quorbel::GameSession::open(settings, failure, message);
    if (session == nullptr || !session->start()) {
        std::fprintf(stderr, "store_change: could not start: %s\n", message.c_str());
        std::exit(1);
    }
    session->runFrames(2);
    return session;
}

bool clickSkin(quorbel::PlayerSkinManager& shop, int n) {
    engine::GameObject& content = shop.skinScrollContainer->child(0);
    int i = 0;
    for (std::size_t p = 0; p < content.childCount(); ++p) {
        for (std::size_t k = 0; k < content.child(p).childCount(); ++k, ++i) {
            if (i != n) continue;
            auto* button = content.child(p).child(k).child(4).getComponent<engine::UIButton>();
            return button != nullptr && button->click();
        }
    }
    return false;
}

int buy(quorbel::GameSession& game) {
    if (!game.world().loadSceneNow("PlayerSkinScene")) return 1;
    game.runFrames(1);
    auto* shop = game.world().findObjectOfType<quorbel::PlayerSkinManager>();
    if (shop == nullptr || !clickSkin(*shop, 3)) return 1;
    game.runFrames(1);
    shop->buyItem();  // the purchase prompt's confirm
    game.runFrames(1);
    return 0;
}

int changeLevel(quorbel::GameSession& game) {
    quorbel::GameManager& gm = *quorbel::GameManager::manager;
    if (!game.world().loadSceneNow("Level" + std::to_string(gm.levelNumber))) return 1;
    game.runFrames(2);  // the first frame stores the level's obstacle set
    // Ends here: the next level's first frame would store its own obstacle set.
    quorbel::LevelManager::manager->changeLevel();
    return 0;
}

/// Holds until the level's run has finished; false if it ends otherwise.
bool holdToTheFinish(quorbel::GameSession& game) {
    game.world().input().setPointerHeld(true);
    for (int f = 0; f < 3000; ++f) {
        game.runFrames(1);
        const quorbel::PlayerMovement* body = quorbel::PlayerMovement::movement.get();
        if (body != nullptr && body->isGameOver) return true;
        if (f > 0 && !quorbel::LevelManager::manager->isGameStart) return false;
    }
    return false;
}

/// Level0 with no obstacle group drawn, held to the finish: the best progress and the run's
/// ghost go in one transaction.
int finishLevel(quorbel::GameSession& game) {
    quorbel::GameManager::manager->obstacleTotalNumber = 0;
    if (!game.world().loadSceneNow("Level0")) return 1;
    return holdToTheFinish(game) ? 0 : 1;
}

/// The daily of 2027-01-05, on Level0 with no group shown, held to the finish: the day's
/// result, its ghost, the streak, the prize and the balance go in one transaction.
int finishDaily(quorbel::GameSession& game) {
    quorbel::GameManager& gm = *quorbel::GameManager::manager;
    auto daily = std::make_shared<quorbel::SpecialLevel>(quorbel::DailyLevel::forDate(20270105, gm.totalLevel, 1));
    daily->setup.level = 0;
    daily->setup.obstacles = {255};
    gm.specialLevel = daily;
    if (!game.world().loadSceneNow("Level0")) return 1;
    return holdToTheFinish(game) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 64;
    auto game = openGame(argv[1]);
    const std::string mode = argv[2];
    if (mode == "prepare" && argc == 5) {
        quorbel::GameManager& gm = *quorbel::GameManager::manager;
        gm.setLevelNumber(std::atoi(argv[3]));
        gm.setScore(std::atoi(argv[4]));
        return 0;
    }
    if (mode == "level") return changeLevel(*game);
    if (mode == "buy") return buy(*game);
    if (mode == "best") return finishLevel(*game);
    if (mode == "daily") return finishDaily(*game);
    return 64;
}
