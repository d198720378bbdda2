#pragma once
// The desktop test ad network: a stand-in mediation service for real play and tests. Loads
// complete after a short delay; a rewarded video runs for 5 s and grants its reward at the
// end; closing it early grants nothing; an interstitial can be closed after 2 s; a banner is
// a strip at the bottom. While an interstitial or a video shows, it is an overlay that
// blocks game input (the window draws it). Time is real time: advance() is called once a
// frame with the frame's unscaled duration, and events are raised from there, on the main
// thread between frames.
//
// How much it fills and what the viewer does are settings, so headless play and tests can
// choose: always fill, never fill, fail to load; watch to the end or close early.

#include <map>
#include <optional>
#include <set>
#include <string>

#include "platform/ads/AdMediation.hpp"

namespace engine {

enum class AdFill { Always, Never, FailToLoad };
/// What the simulated viewer does with a shown ad when nobody clicks for it.
enum class AdViewer { WatchToEnd, CloseEarly, Wait };

struct TestAdSettings {
    AdFill fill = AdFill::Always;
    AdViewer viewer = AdViewer::WatchToEnd;
    float initializeDelay = 0.2f;
    float loadDelay = 0.5f;
    float videoLength = 5.0f;
    float interstitialMinimum = 2.0f;
    /// When the early-closing viewer closes a video.
    float earlyClose = 1.0f;
};

class TestAdNetwork : public AdMediation {
public:
    explicit TestAdNetwork(TestAdSettings settings = {}) : settings_(settings) {}

    void initialize(const AdConfiguration& configuration) override;
    void prepareBanners(const std::vector<std::string>& adUnitIds) override;
    void requestBanner(const BannerRequest& request) override;
    void destroyBanner(const std::string& adUnitId) override;
    void prepareInterstitials(const std::vector<std::string>& adUnitIds) override;
    void requestInterstitial(const std::string& adUnitId, const std::string& keywords,
                             const std::string& userDataKeywords) override;
    bool isInterstitialReady(const std::string& adUnitId) const override;
    bool showInterstitial(const std::string& adUnitId) override;
    void prepareRewardedVideos(const std::vector<std::string>& adUnitIds) override;
    void requestRewardedVideo(const RewardedVideoRequest& request) override;
    bool isRewardedVideoAvailable(const std::string& adUnitId) const override;
    void showRewardedVideo(const std::string& adUnitId, const std::string& customData) override;
    bool fullScreenShown() const override { return overlay_ != Overlay::None; }

    /// Moves the network's clock on by `seconds` of real time, raising what became due.
    void advance(float seconds);

    /// What is on screen right now (for the window and for tests).
    enum class Overlay { None, Interstitial, RewardedVideo };
    Overlay overlay() const { return overlay_; }
    /// Seconds the current overlay has been shown.
    float overlayTime() const { return overlayTime_; }
    /// The viewer closes the shown ad now (a close button); a video closed before its end grants nothing.
    bool closeOverlay();
    /// Whether the shown interstitial may be closed yet.
    bool canCloseOverlay() const;
    /// Banners shown now, by unit.
    const std::set<std::string>& banners() const { return banners_; }

    TestAdSettings& settings() { return settings_; }
    int initializeCount() const { return initializeCount_; }
    int interstitialRequests() const { return interstitialRequests_; }
    int rewardedRequests() const { return rewardedRequests_; }
    int interstitialsShown() const { return interstitialsShown_; }
    int videosShown() const { return videosShown_; }
    int bannersDestroyed() const { return bannersDestroyed_; }

private:
    struct Pending {
        float due = 0.0f;
        bool rewarded = false;
        std::string unit;
    };

    void finishLoad(const Pending& load);
    void runViewer();
    void endVideo(bool rewarded);

    TestAdSettings settings_;
    float clock_ = 0.0f;
    std::multimap<float, std::string> initializations_;
    std::vector<Pending> loads_;
    std::set<std::string> readyInterstitials_;
    std::set<std::string> readyVideos_;
    std::set<std::string> banners_;
    std::set<std::string> preparedBanners_;
    Overlay overlay_ = Overlay::None;
    float overlayTime_ = 0.0f;
    std::string overlayUnit_;
    int initializeCount_ = 0;
    int interstitialRequests_ = 0;
    int rewardedRequests_ = 0;
    int interstitialsShown_ = 0;
    int videosShown_ = 0;
    int bannersDestroyed_ = 0;
};

}  // namespace engine
