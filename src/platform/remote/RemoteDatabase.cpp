// What the remote database's faces share: the base URL, the checks every read makes first,
// and telling the readiness their client decides (desktop/, web/).

#include "platform/remote/RemoteDatabase.hpp"

#include <cassert>
#include <string>
#include <utility>

#include "platform/core/Log.hpp"
#include "platform/core/MainThreadQueue.hpp"
#include "platform/remote/UrlPolicy.hpp"

namespace engine {

// Hands the status to `done` through the queue, never from inside this call, whether or not the
// service is available.
void RemoteDatabase::checkReadiness(std::string_view url, ReadinessDone done) {
    assert(done && "checkReadiness needs a completion");
    const DependencyStatus status = readiness(url);
    if (status != DependencyStatus::Available) {
        log_.info("remote database unavailable: " + std::string(statusName(status)));
    }
    queue_.post([done = std::move(done), status] { done(status); });
}

void RemoteDatabase::setBaseUrl(std::string url) { baseUrl_ = UrlPolicy::withTrailingSlash(std::move(url)); }

const std::string& RemoteDatabase::baseUrl() const { return baseUrl_; }

// Checks the path, then the client, then the base URL; the first to fail decides the error, which
// arrives through the queue, and start() isn't reached.
void RemoteDatabase::read(std::string_view path, ReadDone done) {
    assert(done && "read needs a completion");
    if (!UrlPolicy::isDatabasePath(path)) return post(std::move(done), ReadResult::failure("path not accepted"));
    if (std::optional<std::string> why = clientUnavailable(baseUrl_)) {
        return post(std::move(done), ReadResult::failure(std::move(*why)));
    }
    const std::optional<UrlScheme> scheme = UrlPolicy::checkBase(baseUrl_);
    if (!scheme) return post(std::move(done), ReadResult::failure("URL not accepted"));
    // setBaseUrl() has already seen to the trailing slash, so the path is appended without a
    // separator: "scores/top" ends the URL as "scores/top.json".
    std::string url = baseUrl_;
    url.append(path);
    url += ".json";
    start(std::move(url), *scheme, std::move(done));
}

// The queued closure owns both the callback and the result, so neither depends on the caller's
// objects when it runs.
void RemoteDatabase::post(ReadDone done, ReadResult result) {
    queue_.post([done = std::move(done), result = std::move(result)] { done(result); });
}

}  // namespace engine
