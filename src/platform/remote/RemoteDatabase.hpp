#pragma once
// Client of the remote JSON database that holds the colour themes and the app configuration:
// `GET <base><path>.json` returns the value stored at that path, or `null` when there is none.
// The base is a server (https, or http on this machine) or a folder (file://), read from the
// disk without curl, which is opened only for the network (CurlLibrary).
// Everything runs from the frame loop: read() only starts a transfer, poll() advances all of
// them without waiting, and results arrive through the main-thread queue between frames.
//
// Callbacks are posted to the queue, so one may run after this object is gone (the
// destructor drops transfers still in flight, not completions already queued). Capture
// handles or weak references in them, never raw pointers to things that may have died.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/remote/DependencyStatus.hpp"
#include "platform/remote/ReadResult.hpp"
#include "platform/remote/RemoteSettings.hpp"

namespace engine {

class Log;
class MainThreadQueue;
enum class UrlScheme;

class RemoteDatabase {
public:
    using ReadDone = std::function<void(const ReadResult&)>;
    using ReadinessDone = std::function<void(DependencyStatus)>;

    /// A client posting its completions to `queue`; keeps references to both, which must
    /// outlive it. If curl can't be loaded, every network read fails; folders are still read.
    RemoteDatabase(MainThreadQueue& queue, Log& log, RemoteSettings settings = {});
    /// Cancels every transfer in flight (their callbacks never run) and frees curl's handles.
    ~RemoteDatabase();

    RemoteDatabase(const RemoteDatabase&) = delete;
    RemoteDatabase& operator=(const RemoteDatabase&) = delete;

    /// Decides whether reads of the database at `url` (the base URL they are to use) can work
    /// and posts `done(status)` to the queue; never calls it from inside this call. The forced
    /// status when one is set; otherwise, for an http(s) URL, Available,
    /// UnavailableMissingDependency without TLS or UnavailableOther without curl; for a folder
    /// (or a URL that names no scheme, which every read refuses), Available without loading curl.
    void checkReadiness(std::string_view url, ReadinessDone done);

    /// Sets the base URL reads are made against, adding a trailing '/' when missing. Not
    /// checked here: each read checks it and fails when it isn't an accepted URL.
    void setBaseUrl(std::string url);
    /// The base URL reads use (with its trailing '/'); empty until one is set.
    const std::string& baseUrl() const;
    /// The database URL carried by the app's own options; empty when there is none.
    const std::string& appOptionsUrl() const;

    /// Starts `GET <base><path>.json` (a folder's file is read by the next poll()). `done` runs
    /// exactly once, on the main thread through the queue and never inside this call: failed
    /// (bad path or URL, no curl, time-out, non-2xx, TLS, too big, too many redirects, not a
    /// regular file, not JSON), or succeeded with or without a value.
    void read(std::string_view path, ReadDone done);

    /// Reads the folder files asked for, advances every transfer without blocking and posts
    /// finished ones to the queue. Call
    /// once per frame on the main thread, before the queue runs; costs nothing when idle.
    void poll();

    /// Number of reads started and not yet finished.
    std::size_t inFlight() const;

private:
    /// Whether reads of the database at `url` can work, as this platform's client decides it
    /// (desktop/, web/).
    DependencyStatus readiness(std::string_view url);
    /// Why this platform's client can't read the database at `url` now; nullopt when it can.
    std::optional<std::string> clientUnavailable(std::string_view url);
    /// Starts the read of `url`, accepted by the checks every read makes first.
    void start(std::string url, UrlScheme scheme, ReadDone done);
    void post(ReadDone done, ReadResult result);

    MainThreadQueue& queue_;
    Log& log_;
    std::string baseUrl_;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
