/*
 * Keeps a component's enabled flag and named message handlers, and tells the world when the flag
 * really changes.
 */
#include "platform/core/Component.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"

namespace engine {

Transform& Component::transform() const { return owner_->transform(); }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Without an owner only the flag is stored.
    if (owner_ != nullptr) world().activationChanged(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && owner_ != nullptr && owner_->activeInHierarchy(); }

bool Component::receiveMessage(std::string_view name) {
    bool answered = false;
    // Goes by index because a handler may register more and reallocate the vector; matching ones
    // added meanwhile run in this call too.
    for (std::size_t i = 0; i < messageHandlers_.size(); ++i) {
        if (messageHandlers_[i].first == name) {
            // Copy: the handler may register more handlers.
            auto handler = messageHandlers_[i].second;
            handler();
            answered = true;
        }
    }
    return answered;
}

void Component::answer(std::string name, std::function<void()> handler) {
    messageHandlers_.emplace_back(std::move(name), std::move(handler));
}

}  // namespace engine
