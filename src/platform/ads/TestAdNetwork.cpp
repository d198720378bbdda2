#include "platform/ads/TestAdNetwork.hpp"

#include "platform/core/MainThreadQueue.hpp"

namespace engine {

void TestAdNetwork::initialize(const AdConfiguration& configuration) {
    ++initializeCount_;
    // The event is raised from the queue: the service outlives the world's queue in every
    // setup we make (the app and tests own both), and the id is copied into the task.
    queue_.post([this, unit = configuration.bannerAdUnitId] { initialized.raise(unit); });
}

}  // namespace engine
