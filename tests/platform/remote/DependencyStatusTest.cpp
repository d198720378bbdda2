/*
 * Checks the conversion between status values and their text in both directions. One table of
 * pairs drives the first test, which turns each value into its text and the text back into the
 * value. The second test feeds near-miss spellings and expects an empty optional for each.
 */
#include "platform/remote/DependencyStatus.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>

using engine::DependencyStatus;

namespace {

// The names are what the command line accepts and what logs show, so they are part of the
// contract, not an implementation detail.
const std::pair<DependencyStatus, const char*> kNamed[] = {
    {DependencyStatus::Available, "Available"},
    {DependencyStatus::UnavailableDisabled, "UnavailableDisabled"},
    {DependencyStatus::UnavailableInvalid, "UnavailableInvalid"},
    {DependencyStatus::UnavailableMissingDependency, "UnavailableMissingDependency"},
    {DependencyStatus::UnavailablePermission, "UnavailablePermission"},
    {DependencyStatus::UnavailableUpdating, "UnavailableUpdating"},
    {DependencyStatus::UnavailableUpdateRequired, "UnavailableUpdateRequired"},
    {DependencyStatus::UnavailableOther, "UnavailableOther"},
};

}  // namespace

TEST(DependencyStatusTest, EveryStatusHasItsEnumeratorNameAndParsesBack) {
    for (const auto& [status, name] : kNamed) {
        EXPECT_EQ(engine::statusName(status), name);
        EXPECT_EQ(engine::statusFromName(name), status) << name;
    }
}

TEST(DependencyStatusTest, UnknownNamesDoNotParse) {
    // Each entry probes one way a match could be too loose: no text, a lower-case first letter, a
    // prefix shared by seven real names, a trailing space, a trailing newline.
    for (const char* name : {"", "available", "Unavailable", "UnavailableOther ", "Available\n"}) {
        EXPECT_FALSE(engine::statusFromName(name).has_value()) << '"' << name << '"';
    }
}
