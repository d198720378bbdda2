#pragma once
// The game services object: created in the launcher scene, kept across every scene load. It
// owns all persisted progress (getters create missing keys with their first-run values;
// setters only store), keeps the in-memory mirrors every screen reads, starts the ad service
// and fetches the remote configuration into the store.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Behaviour.hpp"
#include "platform/core/Ref.hpp"
#include "platform/core/SaturatingAdd.hpp"
#include "platform/remote/DependencyStatus.hpp"
#include "services/Constant.hpp"
#include "services/GamePreferences.hpp"

namespace engine {
class AdMediation;
}

namespace quorbel {

struct SpecialLevel;

class RemoteConfiguration;

/// What the ads' outcomes do to a run: the continue offer and the double claim of the
/// reward panel, and the next level after an interstitial. The run's classes fill these in
/// (LevelManager.cpp, DiamondAnimation.cpp), so the services call into the run without
/// knowing its classes; each does nothing when what it acts on is gone.
struct RunAdOutcomes {
    /// The continue offer had no video to show.
    std::function<void()> continueDeclined;
    /// The continue offer's video closed, rewarded or not.
    std::function<void(bool rewarded)> continueClosed;
    /// The double claim had no video to show.
    std::function<void()> doubleClaimDeclined;
    /// The double claim's video closed, rewarded or not.
    std::function<void(bool rewarded)> doubleClaimClosed;
    /// The level is done with: the next one loads.
    std::function<void()> nextLevel;
};

class GameManager : public engine::Behaviour {
public:
    GameManager();
    ~GameManager() override;

    // Fields, under the names the other behaviours use; the launcher scene sets the scene's
    // (`totalLevel`, `playerSkinIndex`, `playerIndex`) before awake().
    /// The ad-unit ids of the banner, the interstitial and the rewarded video.
    std::string AndroidBannerID;
    std::string AndroidInterstitialID;
    std::string AndroidVideoID;
    /// One-element lists of those ids, as the ad service takes them.
    std::vector<std::string> _bannerAdUnits;
    std::vector<std::string> _interstitialAdUnits;
    std::vector<std::string> _rewardedVideoAdUnits;
    // Mirrors of stored values (PreferenceKeys.hpp), loaded at creation and kept in step by
    // whoever stores a new value: screens read these instead of the store.
    /// Levels played in all ("LevelIncrement"); the labels count from it.
    int levelIncrement = 0;
    /// The level scene to play next ("Level").
    int levelNumber = 0;
    /// The shared instance; empty once its object is gone.
    static inline engine::Ref<GameManager> manager;
    /// The run's side of the ads' outcomes, filled in by the run.
    static RunAdOutcomes& runAdOutcomes() {
        static RunAdOutcomes outcomes;
        return outcomes;
    }
    /// The diamond balance ("score").
    int diamondScore = 0;
    /// The selected skin ("playerIndex") and the bits of the skins owned ("playerSkinIndex").
    int playerIndex = 0;
    int playerSkinIndex = 0;
    /// The theme list and the app configuration last received from the remote database.
    std::string colors;
    std::string appConfig;
    /// The number of level scenes: the level files shipped, counted by the launcher scene.
    int totalLevel = 0;
    /// The ad service has reported that it is initialised.
    bool isSDKInitialize = false;
    /// The level's time scale (not stored): the level sets it and applies it every frame.
    float timeScale = 1.0f;
    /// The daily level or a friend's challenge being played (not stored), else nullptr: the
    /// level scene plays it in place of the stored progress, and leaves that progress alone.
    std::shared_ptr<SpecialLevel> specialLevel;
    /// The newest app version announced by the remote configuration (0: none).
    int versionCode = 0;
    /// The interstitial counter: loaded from "counterStart", then advanced in memory only; an
    /// interstitial shows at `counterMatch` and the count restarts after `counterEnd`.
    int counterStart = 0;
    int counterEnd = 0;
    int counterMatch = 0;
    /// The interstitial counter has counted past the largest int: it is above every
    /// threshold until the configured start is loaded again.
    bool counterPastLimit = false;
    /// Which ad kinds the remote configuration enables.
    bool isBannerShow = false;
    bool isInterstitialShow = false;
    bool isRewardedShow = false;
    /// How many obstacle groups a level shows ("obstecleTotalNumber", grows past the last level).
    int obstacleTotalNumber = 0;
    /// The active theme's index in the stored list ("colorIndex").
    int colorIndex = 0;
    /// A first instance has claimed the shared role.
    static inline bool created = false;
    /// The remote database client's readiness, unavailable until its check reports.
    engine::DependencyStatus dependencyStatus = engine::DependencyStatus::UnavailableOther;
    /// Which rewarded-video offer is running: 1 the continue, 2 the double claim.
    int rewardState = 0;
    /// The running rewarded video has granted its reward.
    bool isRewarded = false;

    /// The shared instance (empty when none).
    static GameManager* getInstance() { return manager.get(); }

    // Persisted values, by their keys in PreferenceKeys.hpp (first-run values and fallbacks
    // there). Getters create a missing key with its first-run value (so they are not const);
    // setters only store.
    int getLevelNumber() { return prefs().get(keys::levelNumber); }
    int getLevelIncrement() { return prefs().get(keys::levelIncrement); }
    int getScoreFromPref() { return prefs().get(keys::score); }
    /// A first run stores the scene's `playerSkinIndex`.
    int getPlayerSkinIndex() { return prefs().get(keys::playerSkinIndex, playerSkinIndex); }
    /// A first run stores the scene's `playerIndex`.
    int getPlayerIndex() { return prefs().get(keys::playerIndex, playerIndex); }
    int getCounterStart() { return prefs().get(keys::counterStart); }
    int getCounterMatch() { return prefs().get(keys::counterMatch); }
    int getCounterEnd() { return prefs().get(keys::counterEnd); }
    bool getIsBannerShow() { return prefs().get(keys::isBannerShow); }
    bool getIsInterstitialShow() { return prefs().get(keys::isInterstitialShow); }
    bool getIsRewardedShow() { return prefs().get(keys::isRewardedShow); }
    int getVersionCode() { return prefs().get(keys::versionCode); }
    int getObstecleTotalNumber() { return prefs().get(keys::obstecleTotalNumber); }
    int getColorIndex() { return prefs().get(keys::colorIndex); }
    /// The stored obstacle set; empty (nothing written) when missing or unreadable.
    std::vector<int> getObstecleNumber() const { return prefs().get(keys::obstecleNumber); }
    /// The stored theme list text; empty when missing.
    std::string getColors() const { return prefs().get(keys::colors); }
    /// The stored theme list, parsed: it is parsed again only when its text has changed (the
    /// remote configuration stores a new one), so every screen reads it without a parse.
    const Constant::Response& themes();
    /// The current level's best progress, 0 to 1; a missing key reads 0 and is not written,
    /// so only the end of a run stores it.
    float getBestProgress() const;

    void setLevelNumber(int number) { prefs().set(keys::levelNumber, number); }
    void setLevelIncrement(int number) { prefs().set(keys::levelIncrement, number); }
    void setScore(int score) { prefs().set(keys::score, score); }
    /// Stores diamondScore + score; the mirror is left for the caller to add to.
    /// Saturating: a total at the end of int stays there.
    void setDiamondScore(int score) { prefs().set(keys::score, engine::saturatingAdd(diamondScore, score)); }
    /// Pays `diamonds` into the balance, the one way a run, a reward or a daily prize does:
    /// stored first (setDiamondScore), then the mirror every screen shows grows by as much,
    /// so both end equal (saturating at the end of int alike).
    void addDiamonds(int diamonds) {
        setDiamondScore(diamonds);
        diamondScore = engine::saturatingAdd(diamondScore, diamonds);
    }
    void setPlayerSkinIndex(int i) { prefs().set(keys::playerSkinIndex, i); }
    void setPlayerIndex(int i) { prefs().set(keys::playerIndex, i); }
    void setCounterStart(int i) { prefs().set(keys::counterStart, i); }
    void setCounterMatch(int i) { prefs().set(keys::counterMatch, i); }
    void setCounterEnd(int i) { prefs().set(keys::counterEnd, i); }
    void setIsBannerShow(bool show) { prefs().set(keys::isBannerShow, show); }
    void setIsInterstitialShow(bool show) { prefs().set(keys::isInterstitialShow, show); }
    void setIsRewardedShow(bool show) { prefs().set(keys::isRewardedShow, show); }
    void setVersionCode(int code) { prefs().set(keys::versionCode, code); }
    void setObstecleTotalNumber(int number) { prefs().set(keys::obstecleTotalNumber, number); }
    void setColorIndex(int number) { prefs().set(keys::colorIndex, number); }
    void setObstecleNumber(const std::vector<int>& numbers) { prefs().set(keys::obstecleNumber, numbers); }
    void setColors(const std::string& str) { prefs().set(keys::colors, str); }
    void setAppConfig(const std::string& str) { prefs().set(keys::appConfig, str); }
    /// Stores `progress` (0 to 1, clamped) as the current level's best.
    void setBestProgress(float progress);
    /// The store by key, for values kept under keys made at run time (a ghost per level).
    GamePreferences& preferences() { return prefs(); }
    const GamePreferences& preferences() const { return prefs(); }
    /// Runs `changes` (setter calls) and stores them in one transaction: all or none.
    void storeTogether(const std::function<void()>& changes) { prefs().storeTogether(changes); }

    // Start-up and remote configuration (RemoteConfiguration does the work).
    /// Starts the fetch: the readiness check, then InitializeFirebase().
    void conncet();
    /// Reads "colors" and "app_config" from the remote database into the store, or goes on
    /// with what is stored when the device is offline.
    void InitializeFirebase();
    /// Offline: the stored theme list is what the game plays with.
    void checkOffline();
    /// The device reports a network.
    bool CheckInternetConnection() const;

    // Advertising.
    /// Whether the ad service has a rewarded video ready for the rewarded unit.
    bool isRewardedLoaded() const;
    /// The ad service reported it is initialised.
    void OnSdkInitializedEvent(const std::string& adUnitId);
    /// Keeps one rewarded video and one interstitial loaded.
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

    /// The video granted its reward: `isRewarded`.
    void OnRewardedVideoReceivedRewardEvent(const std::string& adUnitId, const std::string& label, double amount);
    /// A video closed: the continue or the double claim learns whether it was rewarded, and
    /// the next video loads.
    void OnRewardedVideoClosedEvent(const std::string& adUnitId);
    /// An interstitial closed: the next level loads, and the next interstitial.
    void OnInterstitialDismissedEvent(const std::string& adUnitId);
    // The ad service's other events change nothing.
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
    GamePreferences& prefs() { return *preferences_; }
    const GamePreferences& prefs() const { return *preferences_; }

    std::shared_ptr<GamePreferences> preferences_;
    std::shared_ptr<RemoteConfiguration> remote_;
    /// The theme list text themes_ was parsed from (nullopt before the first parse).
    std::optional<std::string> themesText_;
    Constant::Response themes_;
};

}  // namespace quorbel
