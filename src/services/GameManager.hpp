#pragma once
// The game services object: created in the launcher scene, kept across every scene load. It
// owns all persisted progress (getters create missing keys with their first-run values;
// setters only store), keeps the in-memory mirrors every screen reads, starts the ad service
// and fetches the remote configuration into the store.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.hpp"
#include "platform/core/Ref.hpp"
#include "platform/remote/DependencyStatus.hpp"

namespace engine {
class AdMediation;
}

namespace quorbel {

class GamePreferences;
class RemoteConfiguration;

class GameManager : public engine::Behaviour {
public:
    GameManager();
    ~GameManager() override;

    // Fields, in the order the game's documents give them.
    std::string AndroidBannerID;
    std::string AndroidInterstitialID;
    std::string AndroidVideoID;
    std::vector<std::string> _bannerAdUnits;
    std::vector<std::string> _interstitialAdUnits;
    std::vector<std::string> _rewardedVideoAdUnits;
    int levelIncrement = 0;
    int levelNumber = 0;
    /// The shared instance; empty once its object is gone.
    static inline engine::Ref<GameManager> manager;
    int diamondScore = 0;
    int playerIndex = 0;
    int playerSkinIndex = 0;
    std::string colors;
    std::string appConfig;
    int totalLevel = 0;
    bool isSDKInitialize = false;
    float timeScale = 1.0f;
    int versionCode = 0;
    int counterStart = 0;
    int counterEnd = 0;
    int counterMatch = 0;
    bool isBannerShow = false;
    bool isInterstitialShow = false;
    bool isRewardedShow = false;
    int obstacleTotalNumber = 0;
    int colorIndex = 0;
    /// A first instance has claimed the shared role.
    static inline bool created = false;
    engine::DependencyStatus dependencyStatus = engine::DependencyStatus::UnavailableOther;
    int rewardState = 0;
    bool isRewarded = false;

    /// The shared instance (empty when none).
    static GameManager* getInstance() { return manager.get(); }

    // Persisted values (see GamePreferences for keys and first-run values).
    int getLevelNumber() const;
    int getLevelIncrement() const;
    int getScoreFromPref() const;
    int getPlayerSkinIndex() const;
    int getPlayerIndex() const;
    int getCounterStart() const;
    int getCounterMatch() const;
    int getCounterEnd() const;
    bool getIsBannerShow() const;
    bool getIsInterstitialShow() const;
    bool getIsRewardedShow() const;
    int getVersionCode() const;
    int getObstecleTotalNumber() const;
    int getColorIndex() const;
    std::vector<int> getObstecleNumber() const;
    std::string getColors() const;

    void setLevelNumber(int number) const;
    void setLevelIncrement(int number) const;
    void setScore(int score) const;
    /// Stores diamondScore + score; the mirror is left for the caller to add to.
    void setDiamondScore(int score) const;
    void setPlayerSkinIndex(int i) const;
    void setPlayerIndex(int i) const;
    void setCounterStart(int i) const;
    void setCounterMatch(int i) const;
    void setCounterEnd(int i) const;
    void setIsBannerShow(bool show) const;
    void setIsInterstitialShow(bool show) const;
    void setIsRewardedShow(bool show) const;
    void setVersionCode(int code) const;
    void setObstecleTotalNumber(int number) const;
    void setColorIndex(int number) const;
    void setObstecleNumber(const std::vector<int>& numbers) const;
    void setColors(const std::string& str) const;
    void setAppConfig(const std::string& str) const;

    // Start-up and remote configuration.
    void conncet();
    void InitializeFirebase();
    void checkOffline();
    bool CheckInternetConnection() const;

    // Advertising.
    /// Whether the ad service has a rewarded video ready for the rewarded unit.
    bool isRewardedLoaded() const;
    /// The ad service reported it is initialised.
    void OnSdkInitializedEvent(const std::string& adUnitId);
    void loadRewardedVideo();
    void loadInterstitial();
    /// Starts a rewarded-video offer: 1 the continue, 2 the double claim.
    void showVideoAd(int state);
    /// What an offer does when no video can be shown.
    void callMathod();
    /// Shows an interstitial when one is ready, else moves to the next level at once.
    void ShowInterstitial();
    /// Requests the banner of the banner unit at the bottom (screens call this on their first frame).
    void requestBanner();
    /// Removes the banner of the banner unit (screens call this when they are left).
    void destroyBanner();

    void OnRewardedVideoReceivedRewardEvent(const std::string& adUnitId, const std::string& label, double amount);
    void OnRewardedVideoClosedEvent(const std::string& adUnitId);
    void OnInterstitialDismissedEvent(const std::string& adUnitId);
    void OnRewardedVideoLoadedEvent(const std::string&) {}
    void OnRewardedVideoFailedEvent(const std::string&, const std::string&) {}
    void OnRewardedVideoExpiredEvent(const std::string&) {}
    void OnRewardedVideoShownEvent(const std::string&) {}
    void OnRewardedVideoClickedEvent(const std::string&) {}
    void OnRewardedVideoFailedToPlayEvent(const std::string&, const std::string&) {}
    void OnRewardedVideoLeavingApplicationEvent(const std::string&) {}
    void OnInterstitialLoadedEvent(const std::string&) {}
    void OnInterstitialFailedEvent(const std::string&, const std::string&) {}

    /// Draws the next active theme from the stored list (done on every level change): a
    /// uniform index stored and reloaded; nothing changes when the list is empty.
    void chooseNextColor();

    std::unique_ptr<engine::Component> clone() const override;
    /// Forgets which ad handlers were attached (a new world has a new ad service).
    static void resetAdHandlers() {
        rewardedHandlersAttached_ = false;
        interstitialHandlersAttached_ = false;
    }

protected:
    void awake() override;

private:
    void startAdService();
    void requestAdsAfterInitialise();
    void attachRewardedHandlers();
    void attachInterstitialHandlers();
    engine::AdMediation* ads() const;

    // Handlers are attached once per program run (per world here).
    static inline bool rewardedHandlersAttached_ = false;
    static inline bool interstitialHandlersAttached_ = false;
    void loadMirrors();

    std::shared_ptr<GamePreferences> preferences_;
    std::shared_ptr<RemoteConfiguration> remote_;
};

}  // namespace quorbel
