/*
 * Turns the ad network's current state into what the overlay shows and turns taps back into a
 * close request. Visibility, progress and countdowns are read from the network at each call; the
 * one thing remembered here is whether the current press began on the close button. Hit tests use
 * the same layout() that is offered for drawing, so a press must be followed by its release for a
 * tap to count.
 */
#include "platform/render/AdOverlay.hpp"

#include <algorithm>
#include <cmath>

#include "platform/ads/TestAdNetwork.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/UILayout.hpp"

namespace engine {

AdOverlay::Layout AdOverlay::layout(glm::vec2 size) {
    Layout l;
    l.unit = Canvas{}.scaleFor(size);
    const float u = l.unit;
    l.banner = UIRect{{0.0f, 0.0f}, {size.x, bannerHeight * u}};
    // The centre sits 100 units in from the top right and the button reaches 60 units each way.
    // With a unit of 1 and a width of 1080 it spans x 920 to 1040.
    const glm::vec2 close(size.x - 100.0f * u, size.y - 100.0f * u);
    l.closeButton = UIRect{close - glm::vec2(60.0f * u), close + glm::vec2(60.0f * u)};
    const glm::vec2 bar(size.x * 0.5f, size.y * 0.3f);
    const glm::vec2 half(std::min(size.x * 0.38f, 420.0f * u), 14.0f * u);
    l.progressBar = UIRect{bar - half, bar + half};
    return l;
}

bool AdOverlay::bannerShown() const { return !network_->banners().empty(); }

bool AdOverlay::pageShown() const { return network_->overlay() != TestAdNetwork::Overlay::None; }

bool AdOverlay::closeShown() const { return pageShown() && network_->canCloseOverlay(); }

float AdOverlay::videoProgress() const {
    if (network_->overlay() != TestAdNetwork::Overlay::RewardedVideo) return 0.0f;
    const float length = network_->settings().videoLength;
    // A video of zero length counts as fully played, which also avoids the division.
    return length > 0.0f ? std::clamp(network_->overlayTime() / length, 0.0f, 1.0f) : 1.0f;
}

int AdOverlay::videoSecondsLeft() const {
    if (network_->overlay() != TestAdNetwork::Overlay::RewardedVideo) return 0;
    // Rounded up, so 0.2 s left still reads 1; the floor of 0 covers a time past the end.
    return std::max(0, static_cast<int>(std::ceil(network_->settings().videoLength - network_->overlayTime())));
}

int AdOverlay::secondsUntilClose() const {
    if (network_->overlay() != TestAdNetwork::Overlay::Interstitial || network_->canCloseOverlay()) return 0;
    const float left = network_->settings().interstitialMinimum - network_->overlayTime();
    // Stays at 1 or more while closing is refused, so 0 always means it may be closed.
    return std::max(1, static_cast<int>(std::ceil(left)));
}

bool AdOverlay::onCloseButton(glm::vec2 windowPoint, glm::vec2 windowSize) const {
    return layout(windowSize).closeButton.contains(UILayout::fromWindowPoint(windowPoint, windowSize));
}

bool AdOverlay::takesPress(glm::vec2 windowPoint, glm::vec2 windowSize) const {
    if (pageShown()) return true;
    return bannerShown() && layout(windowSize).banner.contains(UILayout::fromWindowPoint(windowPoint, windowSize));
}

void AdOverlay::press(glm::vec2 windowPoint, glm::vec2 windowSize) {
    // Assigned on every press, so one that starts elsewhere clears an earlier mark.
    closePressed_ = closeShown() && onCloseButton(windowPoint, windowSize);
}

void AdOverlay::release(glm::vec2 windowPoint, glm::vec2 windowSize) {
    // A tap: down and up on the button, as with the game's own buttons.
    const bool tapped = closePressed_ && onCloseButton(windowPoint, windowSize);
    closePressed_ = false;
    // The state is asked again because the ad may have changed between press and release.
    if (tapped && closeShown()) network_->closeOverlay();
}

}  // namespace engine
