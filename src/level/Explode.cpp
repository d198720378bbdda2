/*
 * Sends the message out first and only then destroys the object.
 */
#include "level/Explode.hpp"

#include "platform/core/World.hpp"

namespace quorbel {

void Explode::StartExplosion() {
    gameObject().broadcastMessage("Explode");
    world().destroy(gameObject());
}

}  // namespace quorbel
