#include "platform/device/Device.hpp"

#include <algorithm>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#else
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>
#endif

namespace engine {

#ifdef __EMSCRIPTEN__
// The browser's online state, which follows its online and offline events (node: always on).
EM_JS(int, web_online, (), { return typeof navigator === "undefined" || navigator.onLine !== false ? 1 : 0; });
#endif

bool Device::networkReachable() const { return reachability_.has_value() ? *reachability_ : systemReachable(); }

bool Device::systemReachable() {
#ifdef __EMSCRIPTEN__
    return web_online() != 0;
#else
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool reachable = false;
    for (ifaddrs* a = list; a != nullptr && !reachable; a = a->ifa_next) {
        if (a->ifa_addr == nullptr) continue;
        const int family = a->ifa_addr->sa_family;
        const bool up = (a->ifa_flags & IFF_UP) != 0 && (a->ifa_flags & IFF_RUNNING) != 0;
        const bool loopback = (a->ifa_flags & IFF_LOOPBACK) != 0;
        reachable = up && !loopback && (family == AF_INET || family == AF_INET6);
    }
    freeifaddrs(list);
    return reachable;
#endif
}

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
    if (milliseconds <= 0) return;
    ++vibrations_;
    if (vibrator_) vibrator_(milliseconds, std::clamp(strength, 0.0f, 1.0f));
}

bool Device::copyToClipboard(const std::string& text) {
    lastCopied_ = text;
    return clipboardWriter_ && clipboardWriter_(text);
}

}  // namespace engine
