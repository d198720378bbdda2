// HomeManager: what the home screen's buttons do — scene switches, sharing, links, the exit
// prompt, the banner — and the installed version code. (The first frame is in HomeManager.cpp.)

#include "menus/HomeManager.hpp"

#include "platform/core/World.hpp"
#include "platform/device/Device.hpp"
#include "quorbel/BuildSettings.hpp"
#include "run/LevelChanger.hpp"
#include "services/GameManager.hpp"
#include "services/GameScenes.hpp"
#include "sound/GameAudio.hpp"

namespace quorbel {

namespace {

constexpr const char* shareTitle = "Share your high score";
// The game's page on the store's website: the share message links there, since whoever
// receives it may not be on a device with the store app.
constexpr const char* storeWebDetails = "https://play.google.com/store/apps/details?id=";

engine::Device* device() {
    engine::World* world = engine::World::current();
    return world != nullptr ? world->service<engine::Device>() : nullptr;
}

}  // namespace

HomeManager::HomeManager()
    : shareSubject("Quorbel"),
      shareMessage(std::string("Check out this simple but stunning Quorbel game on which I get addicted, and you "
                               "might also wanted to give it a try ") +
                   "\n " + storeWebDetails + build::packageId),
      moreGamesUrl(build::developerLink),
      rateGamesUrl(build::storeLink),
      privacyPolicyUrl(build::privacyLink) {}

void HomeManager::gameStart() {
    // PLAY is the stored progress, whatever was played before.
    if (GameManager* gm = GameManager::manager.get()) gm->specialLevel.reset();
    const int level = GameManager::manager ? GameManager::manager->levelNumber : 0;
    switchTo(GameScenes::level(level));
}

void HomeManager::gotoPlayerSkin() { switchTo(std::string(GameScenes::skinShop)); }

void HomeManager::switchTo(const std::string& scene) {
    if (LevelChanger* changer = levelChanger.get()) changer->fadeToLevel(scene);
}

void HomeManager::shareGame() {
    engine::Device* d = device();
    // A preview inside the authoring tools has no share sheet to open.
    if (d == nullptr || d->editor()) return;
    d->share(shareSubject, shareMessage + "\n" + progressToShare(), shareTitle);
}

void HomeManager::rateGame() { open(rateGamesUrl); }

void HomeManager::moreGames() { open(moreGamesUrl); }

void HomeManager::privacyPolicy() { open(privacyPolicyUrl); }

void HomeManager::open(const std::string& url) {
    if (engine::Device* d = device()) d->openUrl(url);
}

void HomeManager::showExitMenu() {
    // The back key is read as held: the prompt sounds once, when it opens.
    if (exitMenu && !exitMenu->activeSelf()) GameAudio::play(sounds::prompt);
    if (exitMenu) exitMenu->setActive(true);
}

void HomeManager::hideExitMenu() {
    if (exitMenu) exitMenu->setActive(false);
}

void HomeManager::onExit() {
    if (engine::Device* d = device()) d->quit();
}

void HomeManager::loadBanner() {
    GameManager* gm = GameManager::manager.get();
    if (gm == nullptr || !gm->isSDKInitialize) return;
    gm->requestBanner();
}

int HomeManager::GetVersionCode() {
    const engine::Device* d = device();
    return d != nullptr ? d->versionCode() : 0;
}

}  // namespace quorbel
