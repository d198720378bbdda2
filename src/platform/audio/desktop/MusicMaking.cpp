#include <system_error>

#include "platform/audio/Audio.hpp"

namespace engine {

std::future<Audio::Made> Audio::startMaking(std::function<Made()> make) {
    try {
        return std::async(std::launch::async, make);
    } catch (const std::system_error&) {
        // No threads to be had: made now, on this thread.
        return std::async(std::launch::deferred, make);
    }
}

}  // namespace engine
