#include "platform/audio/Audio.hpp"

namespace engine {

// The page is built without threads: made now, on this thread. Not by trying a thread first
// and catching its failed start: there, the half-made shared state waits for a result in its
// destructor, which nothing will ever give, and the page hangs.
std::future<Audio::Made> Audio::startMaking(std::function<Made()> make) {
    return std::async(std::launch::deferred, std::move(make));
}

}  // namespace engine
