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

}  // namespace engine
