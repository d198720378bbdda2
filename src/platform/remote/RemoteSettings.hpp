#pragma once
// Limits and trust settings of the remote database client. The defaults suit the shipped
// game; tests shrink the limits and bring their own CA so they can prove each limit bites.

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

#include "platform/remote/DependencyStatus.hpp"

namespace engine {

class Log;

/// Settings of a `RemoteDatabase`; fixed for the client's lifetime.
struct RemoteSettings {
    /// Largest body accepted; a transfer is aborted as soon as it goes over.
    std::size_t maxBodyBytes = 1 << 20;
    /// Longest wait for a connection (TCP + TLS) to be made.
    std::chrono::milliseconds connectTimeout{10000};
    /// Longest a whole read may take, redirects included.
    std::chrono::milliseconds transferTimeout{30000};
    /// Most redirects followed for one read; one more fails it.
    int maxRedirects = 3;
    /// PEM file of trusted CA certificates; empty uses the system store.
    std::string caFile;
    /// When set, the readiness check reports this instead of looking at curl.
    std::optional<DependencyStatus> forcedStatus;
    /// The database URL carried by the app's own options; empty when the app has none.
    std::string appOptionsUrl;

    /// These settings with every limit that would switch itself off (a time-out of 0 means
    /// none to a transfer library) back at its default, with one log line when any was.
    RemoteSettings sanitised(Log& log) const;
};

}  // namespace engine
