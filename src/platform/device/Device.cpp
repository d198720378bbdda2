/*
 * Keeps the last share, link and copied text, and passes each on through callbacks installed from
 * outside. A missing link opener or clipboard writer yields false, though the request is still
 * recorded.
 */
#include "platform/device/Device.hpp"

#include <algorithm>

namespace engine {

// A value set by setReachability() wins, even false; the system is asked only without one.
bool Device::networkReachable() const { return reachability_.has_value() ? *reachability_ : systemReachable(); }

void Device::share(const std::string& subject, const std::string& message, const std::string& title) {
    if (settings_.editor) return;
    lastShare_ = ShareRequest{subject, message, title};
    // A listener may add or remove listeners (a panel closing itself): tell a snapshot.
    const auto listeners = shareListeners_;
    for (const auto& [id, listener] : listeners) {
        (void)id;
        if (listener) listener(*lastShare_);
    }
}

std::uint64_t Device::addShareListener(ShareListener listener) {
    // Ids count up from 1 and are not reused after removal.
    const std::uint64_t id = nextListenerId_++;
    shareListeners_.emplace_back(id, std::move(listener));
    return id;
}

void Device::removeShareListener(std::uint64_t id) {
    std::erase_if(shareListeners_, [id](const auto& entry) { return entry.first == id; });
}

bool Device::openUrl(const std::string& url) {
    UrlOpen open{url, desktopUrl(url), false};
    open.handed = urlOpener_ && urlOpener_(open.opened);
    lastOpen_ = open;
    return open.handed;
}

void Device::vibrate(int milliseconds, float strength) {
    // Returns before counting, so a zero or negative duration leaves vibrations() unchanged.
    if (milliseconds <= 0) return;
    ++vibrations_;
    if (vibrator_) vibrator_(milliseconds, std::clamp(strength, 0.0f, 1.0f));
}

bool Device::copyToClipboard(const std::string& text) {
    lastCopied_ = text;
    return clipboardWriter_ && clipboardWriter_(text);
}

}  // namespace engine
