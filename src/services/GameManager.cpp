/*
 * Keeps the game's saved values, ad start-up and remote configuration behind one shared component.
 * The first instance to wake becomes the shared one and survives scene loads; later ones borrow
 * its preferences, go through the same steps and are then destroyed. Getters and setters pass
 * through to GamePreferences, while the public fields are copies taken by loadMirrors. awake
 * creates both the preferences and the remote client, so these methods must not be called before
 * it has run.
 */
#include "services/GameManager.hpp"

#include <cassert>

#include "platform/ads/AdMediation.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/device/Device.hpp"
#include "platform/remote/RemoteDatabase.hpp"
#include "platform/store/PreferencesStore.hpp"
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
    auto store = w.serviceShared<engine::PreferencesStore>();
    assert(store && "the world needs a preferences store before a GameManager is created");
    // A later copy shares the first one's values, so a value the store refused (kept in memory
    // until there is room) reads the same whichever copy asks.
    preferences_ = manager ? manager->preferences_ : std::make_shared<GamePreferences>(store, w.log());

    // 1-2
    isSDKInitialize = false;
    timeScale = 1.0f;
    _bannerAdUnits = {AndroidBannerID};
    _interstitialAdUnits = {AndroidInterstitialID};
    _rewardedVideoAdUnits = {AndroidVideoID};
    // 3
    startAdService();
    // 4-5: a later copy gives up its object at the end of this frame but finishes its steps.
    if (!manager) manager = this;
    // Tests created, not manager, because manager has just been set and would no longer tell a
    // first instance from a later one. The flag must change only after startAdService, which reads
    // it too.
    if (created) {
        w.destroy(gameObject());
    } else {
        gameObject().keepAcrossLoads();
        created = true;
    }
    // 6
    if (!preferences_->hasColors()) setColors(Constant::defaultColors());
    // 7-8
    loadMirrors();
    const GameSettings* settings = w.service<GameSettings>();
    // The remote client shares ownership of the preferences, but gets just a Ref to this
    // component. A Ref can be found empty once its object is gone, so client and manager do not
    // keep each other alive.
    remote_ = std::make_shared<RemoteConfiguration>(
        RemoteConfiguration::Services{preferences_, w.serviceShared<engine::RemoteDatabase>(),
                                      w.serviceShared<engine::Device>(), &w.log(),
                                      settings != nullptr ? settings->databaseUrl : std::string()},
        engine::Ref<GameManager>(this));
    // Comes last because it goes through remote_, and by now the default colours are stored and
    // the fields loaded.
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

void GameManager::chooseNextColor() {
    const Constant::Response list = Constant::readColorList(getColors());
    // With no readable theme the saved index stays as it is.
    if (list.colors.empty()) return;
    const int count = static_cast<int>(list.colors.size());
    setColorIndex(world().random().range(0, count));
    // Reads the index back through the preferences, so the field holds what they report and not
    // just the number drawn.
    colorIndex = getColorIndex();
}

void GameManager::conncet() { remote_->conncet(); }
void GameManager::InitializeFirebase() { remote_->InitializeFirebase(); }
void GameManager::checkOffline() { remote_->checkOffline(); }
bool GameManager::CheckInternetConnection() const { return remote_->CheckInternetConnection(); }

int GameManager::getLevelNumber() const { return preferences_->getLevelNumber(); }
int GameManager::getLevelIncrement() const { return preferences_->getLevelIncrement(); }
int GameManager::getScoreFromPref() const { return preferences_->getScoreFromPref(); }
// Passes the field's current value along. loadMirrors then overwrites that field with the result,
// so from the second load on the argument is the last loaded value and no longer the one
// configured in the scene. getPlayerIndex works the same way.
int GameManager::getPlayerSkinIndex() const { return preferences_->getPlayerSkinIndex(playerSkinIndex); }
int GameManager::getPlayerIndex() const { return preferences_->getPlayerIndex(playerIndex); }
int GameManager::getCounterStart() const { return preferences_->getCounterStart(); }
int GameManager::getCounterMatch() const { return preferences_->getCounterMatch(); }
int GameManager::getCounterEnd() const { return preferences_->getCounterEnd(); }
bool GameManager::getIsBannerShow() const { return preferences_->getIsBannerShow(); }
bool GameManager::getIsInterstitialShow() const { return preferences_->getIsInterstitialShow(); }
bool GameManager::getIsRewardedShow() const { return preferences_->getIsRewardedShow(); }
int GameManager::getVersionCode() const { return preferences_->getVersionCode(); }
int GameManager::getObstecleTotalNumber() const { return preferences_->getObstecleTotalNumber(); }
int GameManager::getColorIndex() const { return preferences_->getColorIndex(); }
std::vector<int> GameManager::getObstecleNumber() const { return preferences_->getObstecleNumber(); }
std::string GameManager::getColors() const { return preferences_->getColors(); }

// The setters can be const because they change the preferences object and no member of this one.
void GameManager::setLevelNumber(int number) const { preferences_->setLevelNumber(number); }
void GameManager::setLevelIncrement(int number) const { preferences_->setLevelIncrement(number); }
void GameManager::setScore(int score) const { preferences_->setScore(score); }
// Adds to the diamondScore field, not to the saved score, whereas setScore stores its argument as
// given. With the field at 40, a call with 5 saves 45 and leaves the field at 40; a second call
// with 5 saves 45 again unless the field was updated in between.
void GameManager::setDiamondScore(int score) const { preferences_->setScore(diamondScore + score); }
void GameManager::setPlayerSkinIndex(int i) const { preferences_->setPlayerSkinIndex(i); }
void GameManager::setPlayerIndex(int i) const { preferences_->setPlayerIndex(i); }
void GameManager::setCounterStart(int i) const { preferences_->setCounterStart(i); }
void GameManager::setCounterMatch(int i) const { preferences_->setCounterMatch(i); }
void GameManager::setCounterEnd(int i) const { preferences_->setCounterEnd(i); }
void GameManager::setIsBannerShow(bool show) const { preferences_->setIsBannerShow(show); }
void GameManager::setIsInterstitialShow(bool show) const { preferences_->setIsInterstitialShow(show); }
void GameManager::setIsRewardedShow(bool show) const { preferences_->setIsRewardedShow(show); }
void GameManager::setVersionCode(int code) const { preferences_->setVersionCode(code); }
void GameManager::setObstecleTotalNumber(int number) const { preferences_->setObstecleTotalNumber(number); }
void GameManager::setColorIndex(int number) const { preferences_->setColorIndex(number); }
void GameManager::setObstecleNumber(const std::vector<int>& numbers) const { preferences_->setObstecleNumber(numbers); }
// Takes the list as a bare array, since chooseNextColor reads it back through readColorList, which
// adds the wrapper.
void GameManager::setColors(const std::string& str) const { preferences_->setColors(str); }
void GameManager::setAppConfig(const std::string& str) const { preferences_->setAppConfig(str); }

}  // namespace quorbel
