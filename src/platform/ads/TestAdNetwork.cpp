/*
 * Simulates an ad service on a clock that moves only in advance(). A request queues a load with a
 * due time; advance() turns due loads into ready units with loaded or failed events, and showing
 * an ad uses up its ready unit and opens the one overlay. advance() then ages that overlay and
 * lets the simulated viewer close it, while closeOverlay() closes it by hand. Showing and closing
 * raise their events at once.
 */
#include "platform/ads/TestAdNetwork.hpp"

#include <algorithm>

namespace engine {

void TestAdNetwork::initialize(const AdConfiguration& configuration) {
    ++initializeCount_;
    // Keyed by due time, so repeated calls each get their own initialized event, earliest due
    // first.
    initializations_.emplace(clock_ + settings_.initializeDelay, configuration.bannerAdUnitId);
}

void TestAdNetwork::prepareBanners(const std::vector<std::string>& adUnitIds) {
    preparedBanners_.insert(adUnitIds.begin(), adUnitIds.end());
}

void TestAdNetwork::requestBanner(const BannerRequest& request) {
    // A banner of an unprepared unit, or from an empty network, shows nothing.
    if (settings_.fill != AdFill::Always || !preparedBanners_.contains(request.adUnitId)) return;
    banners_.insert(request.adUnitId);
}

void TestAdNetwork::destroyBanner(const std::string& adUnitId) {
    ++bannersDestroyed_;
    banners_.erase(adUnitId);
}

void TestAdNetwork::prepareInterstitials(const std::vector<std::string>& adUnitIds) { (void)adUnitIds; }

void TestAdNetwork::requestInterstitial(const std::string& adUnitId, const std::string& keywords,
                                        const std::string& userDataKeywords) {
    (void)keywords;
    (void)userDataKeywords;
    ++interstitialRequests_;
    // Only the due time is fixed here: a request at clock 1.0 with a delay of 0.5 is due at 1.5.
    // Whether it fills is decided in finishLoad(), from the settings at that moment.
    loads_.push_back(Pending{clock_ + settings_.loadDelay, false, adUnitId});
}

bool TestAdNetwork::isInterstitialReady(const std::string& adUnitId) const {
    return readyInterstitials_.contains(adUnitId);
}

bool TestAdNetwork::showInterstitial(const std::string& adUnitId) {
    // The overlay test comes first, so a call made while another ad is showing does not use up the
    // ready unit.
    if (overlay_ != Overlay::None || !readyInterstitials_.erase(adUnitId)) return false;
    ++interstitialsShown_;
    overlay_ = Overlay::Interstitial;
    overlayTime_ = 0.0f;
    overlayUnit_ = adUnitId;
    return true;
}

void TestAdNetwork::prepareRewardedVideos(const std::vector<std::string>& adUnitIds) { (void)adUnitIds; }

void TestAdNetwork::requestRewardedVideo(const RewardedVideoRequest& request) {
    ++rewardedRequests_;
    loads_.push_back(Pending{clock_ + settings_.loadDelay, true, request.adUnitId});
}

bool TestAdNetwork::isRewardedVideoAvailable(const std::string& adUnitId) const {
    return readyVideos_.contains(adUnitId);
}

void TestAdNetwork::showRewardedVideo(const std::string& adUnitId, const std::string& customData) {
    (void)customData;
    if (overlay_ != Overlay::None) return;
    if (!readyVideos_.erase(adUnitId)) {
        rewardedFailedToPlay.raise(adUnitId, "no video loaded");
        return;
    }
    ++videosShown_;
    overlay_ = Overlay::RewardedVideo;
    overlayTime_ = 0.0f;
    overlayUnit_ = adUnitId;
    rewardedShown.raise(adUnitId);
}

void TestAdNetwork::finishLoad(const Pending& load) {
    const bool filled = settings_.fill == AdFill::Always;
    if (load.rewarded) {
        if (filled) {
            // Recorded as ready before the event, so a handler can show the video at once. The set
            // holds a unit once, so two finished loads of it allow one showing.
            readyVideos_.insert(load.unit);
            rewardedLoaded.raise(load.unit);
        } else {
            rewardedFailed.raise(load.unit, settings_.fill == AdFill::Never ? "no fill" : "network error");
        }
        return;
    }
    if (filled) {
        readyInterstitials_.insert(load.unit);
        interstitialLoaded.raise(load.unit);
    } else {
        interstitialFailed.raise(load.unit, settings_.fill == AdFill::Never ? "no fill" : "network error");
    }
}

bool TestAdNetwork::canCloseOverlay() const {
    return overlay_ == Overlay::RewardedVideo ||
           (overlay_ == Overlay::Interstitial && overlayTime_ >= settings_.interstitialMinimum);
}

bool TestAdNetwork::closeOverlay() {
    if (!canCloseOverlay()) return false;
    if (overlay_ == Overlay::Interstitial) {
        overlay_ = Overlay::None;
        interstitialDismissed.raise(overlayUnit_);
        return true;
    }
    endVideo(false);
    return true;
}

void TestAdNetwork::endVideo(bool rewarded) {
    // Copied because a reward handler may show another ad, which would overwrite overlayUnit_
    // before the close event is raised.
    const std::string unit = overlayUnit_;
    overlay_ = Overlay::None;
    // The reward always comes before the close of the same video.
    if (rewarded) rewardedReceivedReward.raise(unit, "Reward", 1.0);
    rewardedClosed.raise(unit);
}

void TestAdNetwork::runViewer() {
    // Tested before the early close, so one long step past both limits counts as watched: with
    // limits of 1 and 5 seconds, a jump from 0.9 to 5.9 grants the reward.
    if (overlay_ == Overlay::RewardedVideo && overlayTime_ >= settings_.videoLength) {
        endVideo(true);
    } else if (overlay_ == Overlay::RewardedVideo && settings_.viewer == AdViewer::CloseEarly &&
               overlayTime_ >= settings_.earlyClose) {
        endVideo(false);
    } else if (overlay_ == Overlay::Interstitial && settings_.viewer != AdViewer::Wait && canCloseOverlay()) {
        closeOverlay();
    }
}

void TestAdNetwork::advance(float seconds) {
    // A negative step counts as zero, so the clock does not run backwards.
    clock_ += std::max(0.0f, seconds);
    if (overlay_ != Overlay::None) overlayTime_ += std::max(0.0f, seconds);
    while (!initializations_.empty() && initializations_.begin()->first <= clock_) {
        // Copied and erased before raising, so a handler that calls initialize() again cannot
        // disturb this entry.
        const std::string unit = initializations_.begin()->second;
        initializations_.erase(initializations_.begin());
        initialized.raise(unit);
    }
    // Due loads are taken out of the queue before any event, because a handler may request another
    // ad and so change loads_ during the walk. Such a new request waits for a later advance(),
    // even with no delay.
    std::vector<Pending> due;
    for (auto it = loads_.begin(); it != loads_.end();) {
        if (it->due <= clock_) {
            due.push_back(*it);
            it = loads_.erase(it);
        } else {
            ++it;
        }
    }
    for (const Pending& load : due) finishLoad(load);
    runViewer();
}

}  // namespace engine
