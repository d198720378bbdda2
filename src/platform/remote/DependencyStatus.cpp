/*
 * Converts statuses to names and back by searching one shared table, so both directions agree.
 */
#include "platform/remote/DependencyStatus.hpp"

#include <array>
#include <utility>

namespace engine {

namespace {

using Entry = std::pair<DependencyStatus, std::string_view>;

// A new enumerator needs a row here and a larger size. Without the row statusName falls back to
// "UnavailableOther"; with only the size raised, the spare row pairs Available with an empty name.
constexpr std::array<Entry, 8> kNames{{
    {DependencyStatus::Available, "Available"},
    {DependencyStatus::UnavailableDisabled, "UnavailableDisabled"},
    {DependencyStatus::UnavailableInvalid, "UnavailableInvalid"},
    {DependencyStatus::UnavailableMissingDependency, "UnavailableMissingDependency"},
    {DependencyStatus::UnavailablePermission, "UnavailablePermission"},
    {DependencyStatus::UnavailableUpdating, "UnavailableUpdating"},
    {DependencyStatus::UnavailableUpdateRequired, "UnavailableUpdateRequired"},
    {DependencyStatus::UnavailableOther, "UnavailableOther"},
}};

}  // namespace

std::string_view statusName(DependencyStatus status) {
    for (const auto& [value, name] : kNames) {
        if (value == status) return name;
    }
    return "UnavailableOther";
}

// Matching is case-sensitive: "available" gives nullopt.
std::optional<DependencyStatus> statusFromName(std::string_view name) {
    for (const auto& [value, entryName] : kNames) {
        if (entryName == name) return value;
    }
    return std::nullopt;
}

}  // namespace engine
