/*
 * Repairs limits in a copy, so the caller's settings stay as given and valid ones pass through
 * unchanged.
 */
#include "platform/remote/RemoteSettings.hpp"

#include <algorithm>

#include "platform/core/Log.hpp"

namespace engine {

RemoteSettings RemoteSettings::sanitised(Log& log) const {
    RemoteSettings settings = *this;
    const RemoteSettings defaults;
    if (settings.connectTimeout.count() <= 0 || settings.transferTimeout.count() <= 0 ||
        settings.maxRedirects < 0) {
        log.error("remote database: non-positive time-out or negative redirect limit, using defaults");
        if (settings.connectTimeout.count() <= 0) settings.connectTimeout = defaults.connectTimeout;
        if (settings.transferTimeout.count() <= 0) settings.transferTimeout = defaults.transferTimeout;
        // A redirect limit of -1 becomes 0, not the default 3, so the first redirect already fails
        // the read.
        settings.maxRedirects = std::max(settings.maxRedirects, 0);
    }
    return settings;
}

}  // namespace engine
