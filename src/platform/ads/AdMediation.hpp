#pragma once
// The ad mediation service as the game sees it: banners, interstitials and rewarded videos for
// ad units named by identifier. Implementations raise every event on the main thread, between
// frames, with the ad-unit identifier; handlers capture handles, never raw game pointers.

#include <string>
#include <vector>

#include "platform/core/Event.hpp"

namespace engine {

/// What the service is initialised with: the ad unit it is configured around.
struct AdConfiguration {
    std::string bannerAdUnitId{};
};

enum class BannerPosition { BottomCenter, TopCenter };

/// A banner request. A max width of -1 means the full width of the screen.
struct BannerRequest {
    std::string adUnitId{};
    BannerPosition position = BannerPosition::BottomCenter;
    int maxWidth = -1;
    int maxHeight = 90;
    std::string keywords{};
    std::string userDataKeywords{};
};

/// A rewarded-video request; 99999 for latitude and longitude means no location.
struct RewardedVideoRequest {
    std::string adUnitId{};
    std::vector<std::string> keywords{};
    std::vector<std::string> userDataKeywords{};
    double latitude = 99999.0;
    double longitude = 99999.0;
    std::string customerId{};
};

class AdMediation {
public:
    virtual ~AdMediation() = default;

    /// Starts the service; `initialized` is raised later (never inside this call).
    virtual void initialize(const AdConfiguration& configuration) = 0;

    // Banners.
    virtual void prepareBanners(const std::vector<std::string>& adUnitIds) = 0;
    virtual void requestBanner(const BannerRequest& request) = 0;
    virtual void destroyBanner(const std::string& adUnitId) = 0;

    // Interstitials.
    virtual void prepareInterstitials(const std::vector<std::string>& adUnitIds) = 0;
    virtual void requestInterstitial(const std::string& adUnitId, const std::string& keywords,
                                     const std::string& userDataKeywords) = 0;
    virtual bool isInterstitialReady(const std::string& adUnitId) const = 0;
    /// Shows the ready interstitial; false when it could not be shown (none ready, another ad up).
    virtual bool showInterstitial(const std::string& adUnitId) = 0;

    // Rewarded videos.
    virtual void prepareRewardedVideos(const std::vector<std::string>& adUnitIds) = 0;
    virtual void requestRewardedVideo(const RewardedVideoRequest& request) = 0;
    /// Whether a rewarded video is loaded and can be shown now for `adUnitId`.
    virtual bool isRewardedVideoAvailable(const std::string& adUnitId) const = 0;
    virtual void showRewardedVideo(const std::string& adUnitId, const std::string& customData) = 0;

    /// Whether an interstitial or a rewarded video fills the screen now (the game's sound
    /// steps aside for it).
    virtual bool fullScreenShown() const = 0;

    /// Raised when the service is ready, with the configured ad-unit identifier.
    Event<std::string> initialized;

    Event<std::string> interstitialLoaded;
    Event<std::string, std::string> interstitialFailed;  ///< unit, error text
    Event<std::string> interstitialDismissed;

    Event<std::string> rewardedLoaded;
    Event<std::string, std::string> rewardedFailed;  ///< unit, error text
    Event<std::string> rewardedExpired;
    Event<std::string> rewardedShown;
    Event<std::string> rewardedClicked;
    Event<std::string, std::string> rewardedFailedToPlay;  ///< unit, error text
    Event<std::string, std::string, double> rewardedReceivedReward;  ///< unit, label, amount
    Event<std::string> rewardedClosed;
    Event<std::string> rewardedLeavingApplication;
};

}  // namespace engine
