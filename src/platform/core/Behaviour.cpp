/*
 * Files waits with the world under this behaviour's id and an absolute due time; cancelling uses
 * that id.
 */
#include "platform/core/Behaviour.hpp"

#include "platform/core/World.hpp"

namespace engine {

void Behaviour::wait(float seconds, std::function<void()> then) {
    World& w = world();
    w.waits().add(id(), w.time().time() + static_cast<double>(seconds), std::move(then));
}

void Behaviour::cancelWaits() { world().waits().cancel(id()); }

}  // namespace engine
