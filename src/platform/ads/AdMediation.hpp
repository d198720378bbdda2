#pragma once
// The ad mediation service as the game sees it. Implementations deliver every event on the
// main thread (through the world's completion queue), carrying the ad-unit identifier.

#include <string>

#include "platform/core/Event.hpp"

namespace engine {

/// What the service is initialised with: the ad unit it is configured around.
struct AdConfiguration {
    std::string bannerAdUnitId;
};

class AdMediation {
public:
    virtual ~AdMediation() = default;

    /// Starts the service; `initialized` is raised later (never inside this call).
    virtual void initialize(const AdConfiguration& configuration) = 0;

    /// Whether a rewarded video is loaded and can be shown now for `adUnitId`.
    virtual bool isRewardedVideoAvailable(const std::string& adUnitId) const = 0;

    /// Raised when the service is ready, with the configured ad-unit identifier.
    Event<std::string> initialized;
};

}  // namespace engine
