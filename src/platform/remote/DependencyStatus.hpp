#pragma once
// Whether an external service the game leans on (the remote database, the ad network) can be
// used right now. Only Available means "go ahead"; every other value says why not, so the
// game can pick between retrying later and falling back to shipped data.

#include <optional>
#include <string_view>

namespace engine {

/// Readiness of an external service; anything but Available means it must not be used yet.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissingDependency,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableUpdateRequired,
    UnavailableOther,
};

/// The enumerator's own name, e.g. "UnavailablePermission"; "UnavailableOther" for an
/// out-of-range value.
std::string_view statusName(DependencyStatus status);

/// The status whose name is exactly `name` (as `statusName` gives it), or nullopt when no
/// status has that name. Lets the command line force a status by name.
std::optional<DependencyStatus> statusFromName(std::string_view name);

}  // namespace engine
