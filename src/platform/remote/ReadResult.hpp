#pragma once
// What one remote read produced. Three outcomes: it failed (`error` says why, briefly), it
// succeeded and the database holds nothing there, or it succeeded with a JSON value.

#include <string>

namespace engine {

/// Outcome of `RemoteDatabase::read`; look at `failed` first, then `exists`.
struct ReadResult {
    /// True when the value could not be fetched or was not valid JSON.
    bool failed = false;
    /// True when the database holds a value at the path (the body was not JSON null).
    bool exists = false;
    /// The body exactly as received when `exists`; empty otherwise.
    std::string rawJson;
    /// A short reason when `failed`; never contains a URL.
    std::string error;

    /// A failed result carrying `why`.
    static ReadResult failure(std::string why) {
        ReadResult result;
        result.failed = true;
        result.error = std::move(why);
        return result;
    }
};

}  // namespace engine
