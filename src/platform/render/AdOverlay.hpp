#pragma once
// What the desktop test ad network shows on screen, over the game: a banner strip at the
// bottom while a banner stands, and, while an interstitial or a rewarded video plays, a
// full-window page with a close button. The page takes every press (PointerCapture); a tap
// on its close button, once the network lets it close, closes the ad (a video closed before
// its end grants nothing). The banner strip takes the presses on itself, as a banner does.
//
// Placement is proportional to the picture, on the same 1080 × 1920 reference canvas as the
// game's UI, so window pixels (taps) and drawable pixels (drawing) agree on high-DPI screens.

#include <glm/vec2.hpp>

#include "platform/core/Color.hpp"
#include "platform/render/PointerCapture.hpp"
#include "platform/ui/UIRect.hpp"

namespace engine {

class TestAdNetwork;

class AdOverlay : public PointerCapture {
public:
    /// Where the parts go in a picture of some size, in its pixels (origin bottom-left, y up).
    struct Layout {
        float unit = 1.0f;    ///< pixels per reference unit
        UIRect banner;        ///< the strip along the bottom
        UIRect closeButton;   ///< the page's close button (top right)
        UIRect progressBar;   ///< the video's progress bar
    };

    /// An overlay for `network`, which must outlive it.
    explicit AdOverlay(TestAdNetwork& network) : network_(&network) {}

    /// The layout for a picture of `size` pixels.
    static Layout layout(glm::vec2 size);
    /// Height of the banner strip in reference units.
    static constexpr float bannerHeight = 90.0f;
    static constexpr Color bannerColor{0.96f, 0.96f, 0.98f, 1.0f};
    static constexpr Color interstitialColor{0.16f, 0.17f, 0.29f, 1.0f};
    static constexpr Color videoColor{0.05f, 0.05f, 0.08f, 1.0f};

    /// The network it shows.
    const TestAdNetwork& network() const { return *network_; }
    /// Whether the banner strip shows.
    bool bannerShown() const;
    /// Whether a full-window ad shows.
    bool pageShown() const;
    /// Whether the page's close button shows (an interstitial after its minimum time; a video always).
    bool closeShown() const;
    /// How much of the video has played, 0 to 1 (0 with no video).
    float videoProgress() const;
    /// Whole seconds of the video left to play (0 with no video).
    int videoSecondsLeft() const;
    /// Whole seconds left before the interstitial may be closed (0 once it may).
    int secondsUntilClose() const;

    bool capturesAll() const override { return pageShown(); }
    bool takesPress(glm::vec2 windowPoint, glm::vec2 windowSize) const override;
    void press(glm::vec2 windowPoint, glm::vec2 windowSize) override;
    void release(glm::vec2 windowPoint, glm::vec2 windowSize) override;

private:
    bool onCloseButton(glm::vec2 windowPoint, glm::vec2 windowSize) const;

    TestAdNetwork* network_;
    bool closePressed_ = false;
};

}  // namespace engine
