#include "services/GameManager.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/ads/AdMediation.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/device/Device.hpp"
#include "platform/remote/RemoteDatabase.hpp"
#include "quorbel/BuildSettings.hpp"
#include "services/Constant.hpp"
#include "services/GamePreferences.hpp"
#include "services/GameSettings.hpp"
#include "services/RemoteConfiguration.hpp"

namespace quorbel {

namespace {
// Every world starts with no shared instance, so one process can run many games in turn.
void resetStatics() {
    GameManager::manager.reset();
    GameManager::created = false;
    GameManager::resetAdHandlers();
}
// The comma expression registers the reset during static initialisation; the stored true only
// gives the constant a value.
const bool registered = (engine::World::addStaticReset(&resetStatics), true);
}  // namespace

// Naming the constant in the body counts as a use of it. The ad unit names set here are what awake
// copies into the unit lists.
GameManager::GameManager()
    : AndroidBannerID(build::bannerAdUnit),
      AndroidInterstitialID(build::interstitialAdUnit),
      AndroidVideoID(build::rewardedAdUnit) {
    (void)registered;
}

GameManager::~GameManager() = default;

std::unique_ptr<engine::Component> GameManager::clone() const {
    // Copies made from a template carry the scene-configured values, not the live state.
    auto copy = std::make_unique<GameManager>();
    // Only these three fields are copied. The preferences, the remote client and the ad unit lists
    // are created when the copy itself wakes.
    copy->totalLevel = totalLevel;
    copy->playerSkinIndex = playerSkinIndex;
    copy->playerIndex = playerIndex;
    return copy;
}

void GameManager::awake() {
    engine::World& w = world();
    // The world's one GamePreferences: every copy, and the audio's switches, share the values
    // the store refused (kept in memory until there is room), so each reads the same.
    preferences_ = w.serviceShared<GamePreferences>();
    assert(preferences_ && "the world needs its GamePreferences before a GameManager is created");

    // The ad units from the scene's ids, then the ad service, whose start is reported later.
    isSDKInitialize = false;
    timeScale = 1.0f;
    _bannerAdUnits = {AndroidBannerID};
    _interstitialAdUnits = {AndroidInterstitialID};
    _rewardedVideoAdUnits = {AndroidVideoID};
    startAdService();
    // The shared role: a later copy gives up its object at the end of this frame but finishes
    // the creation steps below, as the first one did.
    if (!manager) manager = this;
    if (created) {
        w.destroy(gameObject());
    } else {
        gameObject().keepAcrossLoads();
        created = true;
    }
    // The built-in theme list on a first run, so every screen has themes to paint with.
    if (!preferences_->has(keys::colors.name)) setColors(Constant::defaultColors());
    // The mirrors of the stored values, then the fetch of the remote configuration.
    loadMirrors();
    const GameSettings* settings = w.service<GameSettings>();
    remote_ = std::make_shared<RemoteConfiguration>(
        RemoteConfiguration::Services{preferences_, w.serviceShared<engine::RemoteDatabase>(),
                                      w.serviceShared<engine::Device>(), &w.log(),
                                      settings != nullptr ? settings->databaseUrl : std::string()},
        engine::Ref<GameManager>(this));
    conncet();
}

void GameManager::startAdService() {
    // The ad service is optional: without one the rest of awake runs as usual.
    engine::AdMediation* service = ads();
    if (service == nullptr) return;
    service->initialize(engine::AdConfiguration{AndroidBannerID});
    // A later copy's object is gone by the time the service answers: its handler then makes
    // the same requests through the shared instance, and runs once so copies don't pile up.
    auto handler = [self = engine::Ref<GameManager>(this)](const std::string& unit) {
        // Three cases: this instance still exists and handles the event itself; it is gone and the
        // shared one makes the requests; or neither is left and the event is dropped.
        if (GameManager* gm = self.get()) {
            gm->OnSdkInitializedEvent(unit);
        } else if (GameManager* shared = manager.get()) {
            shared->requestAdsAfterInitialise();
        }
    };
    // The flag is still false while the first instance wakes, so that one gets the lasting handler
    // and later copies get the one-time handler.
    if (created) {
        service->initialized.attachOnce(handler);
    } else {
        service->initialized.attach(handler);
    }
}

// Copies the saved values into the public fields. Setters do not touch these fields, so after a
// set they keep the old value until this runs again or the caller assigns them.
void GameManager::loadMirrors() {
    levelNumber = getLevelNumber();
    levelIncrement = getLevelIncrement();
    diamondScore = getScoreFromPref();
    playerSkinIndex = getPlayerSkinIndex();
    playerIndex = getPlayerIndex();
    counterEnd = getCounterEnd();
    counterStart = getCounterStart();
    counterMatch = getCounterMatch();
    isRewardedShow = getIsRewardedShow();
    isInterstitialShow = getIsInterstitialShow();
    isBannerShow = getIsBannerShow();
    versionCode = getVersionCode();
    obstacleTotalNumber = getObstecleTotalNumber();
    colorIndex = getColorIndex();
}

namespace {
/// The stored best progress counts thousandths: finer than a pixel of the bar.
constexpr float bestProgressSteps = 1000.0f;
}  // namespace

float GameManager::getBestProgress() const {
    const std::optional<int> stored = prefs().stored(keys::bestProgress);
    if (!stored) return 0.0f;
    // A value from a damaged store still places the marker on the bar.
    return std::clamp(static_cast<float>(*stored) / bestProgressSteps, 0.0f, 1.0f);
}

void GameManager::setBestProgress(float progress) {
    const float kept = std::isfinite(progress) ? std::clamp(progress, 0.0f, 1.0f) : 0.0f;
    prefs().set(keys::bestProgress, static_cast<int>(std::lround(kept * bestProgressSteps)));
}

const Constant::Response& GameManager::themes() {
    std::string text = getColors();
    if (themesText_ != text) {
        themes_ = Constant::readColorList(text);
        themesText_ = std::move(text);
    }
    return themes_;
}

void GameManager::chooseNextColor() {
    const Constant::Response& list = themes();
    if (list.colors.empty()) return;
    const int count = static_cast<int>(list.colors.size());
    setColorIndex(world().random().range(0, count));
    colorIndex = getColorIndex();
}

void GameManager::conncet() { remote_->conncet(); }
void GameManager::InitializeFirebase() { remote_->InitializeFirebase(); }
void GameManager::checkOffline() { remote_->checkOffline(); }
bool GameManager::CheckInternetConnection() const { return remote_->CheckInternetConnection(); }

}  // namespace quorbel
