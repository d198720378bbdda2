#include <SDL.h>

#include "platform/render/FramePacer.hpp"

namespace engine {

double FramePacer::sleepUntilDeadline(double t) const {
    if (t < deadline_) {
        SDL_Delay(static_cast<Uint32>((deadline_ - t) * 1000.0));
        // SDL_Delay has millisecond grain: spin off the rest so frames stay even.
        while ((t = now()) < deadline_) {
        }
    }
    return t;
}

double FramePacer::waitUntil(double t, double until, const std::function<void(double)>& wait) const {
    if (t >= until) return t;
    wait(until - t);
    return now();
}

}  // namespace engine
