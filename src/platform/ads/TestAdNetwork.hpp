#pragma once
// The desktop test ad network: a stand-in service for real play and tests that reports
// initialised on the next frame after each initialise call.

#include "platform/ads/AdMediation.hpp"

namespace engine {

class MainThreadQueue;

class TestAdNetwork : public AdMediation {
public:
    /// Posts its events to `queue`, which must outlive it.
    explicit TestAdNetwork(MainThreadQueue& queue) : queue_(queue) {}

    void initialize(const AdConfiguration& configuration) override;
    /// Nothing is ever loaded yet: the network does not fill rewarded videos.
    bool isRewardedVideoAvailable(const std::string& adUnitId) const override {
        (void)adUnitId;
        return false;
    }
    /// How many times initialise was called.
    int initializeCount() const { return initializeCount_; }

private:
    MainThreadQueue& queue_;
    int initializeCount_ = 0;
};

}  // namespace engine
