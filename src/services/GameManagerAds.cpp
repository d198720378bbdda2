// GameManager: the advertising side — keeping one rewarded video and one interstitial loaded,
// what a closed rewarded video leads to, and the interstitial between levels. (Persisted
// progress and start-up are in GameManager.cpp.)

#include "platform/ads/AdMediation.hpp"
#include "platform/core/World.hpp"
#include "services/GameManager.hpp"

namespace quorbel {

namespace {
/// The shared instance, through which every handler acts.
GameManager* shared() { return GameManager::manager.get(); }

/// Runs the run's side of an outcome, when the run has filled it in.
template <typename... Args>
void tellRun(const std::function<void(Args...)>& outcome, Args... args) {
    if (outcome) outcome(args...);
}
}  // namespace

// Looked up in the world on each call rather than kept. The result can be null: the public paths
// test it, while the two attach methods rely on the load method that calls them having done so.
engine::AdMediation* GameManager::ads() const { return world().service<engine::AdMediation>(); }

// Asks about AndroidVideoID, whereas showVideoAd asks about the first entry of
// _rewardedVideoAdUnits; the two answers concern the same unit only while both hold the same id.
bool GameManager::isRewardedLoaded() const {
    const engine::AdMediation* service = ads();
    return service != nullptr && service->isRewardedVideoAvailable(AndroidVideoID);
}

void GameManager::OnSdkInitializedEvent(const std::string& adUnitId) {
    (void)adUnitId;
    // Must be set before the requests below: both load methods return at once while the shared
    // instance's flag is false.
    isSDKInitialize = true;
    requestAdsAfterInitialise();
}

void GameManager::requestAdsAfterInitialise() {
    loadRewardedVideo();
    // Only the interstitial depends on its remote switch here; the rewarded video is requested
    // whatever isRewardedShow says.
    if (GameManager* gm = shared(); gm != nullptr && gm->isInterstitialShow) loadInterstitial();
}

// Does nothing until the ad service exists and has reported initialisation. The unit list must
// hold at least one entry by then, because front() on an empty vector is undefined.
void GameManager::loadRewardedVideo() {
    GameManager* gm = shared();
    engine::AdMediation* service = ads();
    if (gm == nullptr || !gm->isSDKInitialize || service == nullptr) return;
    service->prepareRewardedVideos(_rewardedVideoAdUnits);
    service->requestRewardedVideo(engine::RewardedVideoRequest{.adUnitId = _rewardedVideoAdUnits.front()});
    attachRewardedHandlers();
}

void GameManager::loadInterstitial() {
    GameManager* gm = shared();
    engine::AdMediation* service = ads();
    if (gm == nullptr || !gm->isSDKInitialize || service == nullptr) return;
    // An interstitial that is already loaded is kept, so repeated calls do not request a second
    // one.
    if (service->isInterstitialReady(_interstitialAdUnits.front())) return;
    service->prepareInterstitials(_interstitialAdUnits);
    service->requestInterstitial(_interstitialAdUnits.front(), "", "");
    attachInterstitialHandlers();
}

void GameManager::attachRewardedHandlers() {
    // loadRewardedVideo runs again after each closed video. Without this flag each reload would
    // add another set of handlers, and one closed event would then be handled several times.
    if (rewardedHandlersAttached_) return;
    rewardedHandlersAttached_ = true;
    engine::AdMediation& s = *ads();
    // Handlers belong to the shared instance: each event runs each handler once, on it.
    s.rewardedLoaded.attach([](const std::string& u) { if (auto* gm = shared()) gm->OnRewardedVideoLoadedEvent(u); });
    s.rewardedFailed.attach([](const std::string& u, const std::string& e) {
        if (auto* gm = shared()) gm->OnRewardedVideoFailedEvent(u, e);
    });
    s.rewardedExpired.attach([](const std::string& u) { if (auto* gm = shared()) gm->OnRewardedVideoExpiredEvent(u); });
    s.rewardedShown.attach([](const std::string& u) { if (auto* gm = shared()) gm->OnRewardedVideoShownEvent(u); });
    s.rewardedClicked.attach([](const std::string& u) { if (auto* gm = shared()) gm->OnRewardedVideoClickedEvent(u); });
    s.rewardedFailedToPlay.attach([](const std::string& u, const std::string& e) {
        if (auto* gm = shared()) gm->OnRewardedVideoFailedToPlayEvent(u, e);
    });
    s.rewardedReceivedReward.attach([](const std::string& u, const std::string& label, double amount) {
        if (auto* gm = shared()) gm->OnRewardedVideoReceivedRewardEvent(u, label, amount);
    });
    s.rewardedClosed.attach([](const std::string& u) { if (auto* gm = shared()) gm->OnRewardedVideoClosedEvent(u); });
    s.rewardedLeavingApplication.attach([](const std::string& u) {
        if (auto* gm = shared()) gm->OnRewardedVideoLeavingApplicationEvent(u);
    });
}

// Has its own flag because interstitials can start loading later than rewarded videos, or not at
// all when their switch is off.
void GameManager::attachInterstitialHandlers() {
    if (interstitialHandlersAttached_) return;
    interstitialHandlersAttached_ = true;
    engine::AdMediation& s = *ads();
    s.interstitialLoaded.attach([](const std::string& u) { if (auto* gm = shared()) gm->OnInterstitialLoadedEvent(u); });
    s.interstitialFailed.attach([](const std::string& u, const std::string& e) {
        if (auto* gm = shared()) gm->OnInterstitialFailedEvent(u, e);
    });
    // The lambdas capture nothing and look up the shared instance when the event arrives, so an
    // event that comes after that object is gone is ignored.
    s.interstitialDismissed.attach([](const std::string& u) {
        if (auto* gm = shared()) gm->OnInterstitialDismissedEvent(u);
    });
}

void GameManager::showVideoAd(int state) {
    // Stored before anything else because both outcomes read it: callMathod immediately, or
    // OnRewardedVideoClosedEvent once the video has been closed.
    rewardState = state;
    engine::AdMediation* service = ads();
    if (service != nullptr && service->isRewardedVideoAvailable(_rewardedVideoAdUnits.front())) {
        service->showRewardedVideo(_rewardedVideoAdUnits.front(), "");
        return;
    }
    callMathod();
}

void GameManager::callMathod() {
    if (rewardState == 2) {
        tellRun(runAdOutcomes().doubleClaimDeclined);
    } else if (rewardState == 1) {
        tellRun(runAdOutcomes().continueDeclined);
    }
}

void GameManager::ShowInterstitial() {
    engine::AdMediation* service = ads();
    // The level changes when the interstitial is dismissed; one that could not be shown after
    // all (another ad is up) must not leave the player on the level-complete menu for good.
    if (service != nullptr && service->isInterstitialReady(_interstitialAdUnits.front()) &&
        service->showInterstitial(_interstitialAdUnits.front())) {
        return;
    }
    tellRun(runAdOutcomes().nextLevel);
}

void GameManager::OnRewardedVideoReceivedRewardEvent(const std::string& adUnitId, const std::string& label,
                                                     double amount) {
    (void)adUnitId;
    (void)label;
    (void)amount;
    // Only notes that the reward was earned; whatever the label or amount, it is acted on when the
    // video closes. This event therefore has to arrive before the closed one, which reads the flag
    // and clears it.
    isRewarded = true;
}

void GameManager::OnRewardedVideoClosedEvent(const std::string& adUnitId) {
    (void)adUnitId;
    // The level scene may be gone by now (a video closed after leaving it): each step checks
    // that its target still exists.
    if (rewardState == 1) {
        tellRun(runAdOutcomes().continueClosed, isRewarded);
    } else if (rewardState == 2) {
        tellRun(runAdOutcomes().doubleClaimClosed, isRewarded);
    }
    isRewarded = false;
    loadRewardedVideo();
}

void GameManager::OnInterstitialDismissedEvent(const std::string& adUnitId) {
    (void)adUnitId;
    tellRun(runAdOutcomes().nextLevel);
    loadInterstitial();
}

void GameManager::requestBanner() {
    GameManager* gm = shared();
    engine::AdMediation* service = ads();
    // A call made before initialisation is dropped, not queued, and OnSdkInitializedEvent requests
    // no banner itself.
    if (gm == nullptr || !gm->isBannerShow || !gm->isSDKInitialize || service == nullptr) return;
    service->prepareBanners(_bannerAdUnits);
    service->requestBanner(engine::BannerRequest{.adUnitId = _bannerAdUnits.front()});
}

void GameManager::destroyBanner() {
    GameManager* gm = shared();
    engine::AdMediation* service = ads();
    // Initialisation is not tested here, nor whether a banner was requested; the service is simply
    // told to remove the unit.
    if (gm == nullptr || !gm->isBannerShow || service == nullptr) return;
    service->destroyBanner(_bannerAdUnits.front());
}

}  // namespace quorbel
