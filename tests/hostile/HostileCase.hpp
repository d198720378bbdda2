#pragma once
// The table of hostile answers the game is started against: how the server answers
// "colors" and "app_config", and what the game's rules say must be stored afterwards.

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "hostile/HostileAnswer.hpp"

namespace hostile {

/// What "colors" must hold once the theme-list read has finished.
enum class ThemesAfter {
    /// The list stored before the game started (the read failed or found no value).
    Kept,
    /// The served body, byte for byte: any JSON value is stored as received.
    Received,
};

/// What the app configuration keys must hold once the read has finished.
enum class ConfigAfter {
    /// Everything as before (the read failed or found no value).
    Kept,
    /// "appConfig" holds the served body; the mapper could not read it, so nothing else changed.
    RawOnly,
    /// "appConfig" holds the served body and the keys in `applied` took the mapped values.
    Applied,
};

struct HostileCase {
    const char* name;
    HostileAnswer colors;
    HostileAnswer appConfig;
    ThemesAfter themesAfter = ThemesAfter::Kept;
    ConfigAfter configAfter = ConfigAfter::Kept;
    /// For Applied: the store keys the mapped configuration sets, with their values.
    std::map<std::string, int> applied{};
    /// Serve over https with a certificate the game does not trust.
    bool untrustedHttps = false;
    /// Requests each path may see, redirect hops included; the game never retries.
    int requests = 1;

    /// True when a read of this case is still in flight however long the game runs.
    bool neverEnds() const { return colors.neverEnds() || appConfig.neverEnds(); }
};

/// Names the row in test output (the bodies are too big to print).
inline void PrintTo(const HostileCase& row, std::ostream* out) { *out << row.name; }

/// Every case, one row each.
const std::vector<HostileCase>& hostileCases();

/// A text every hostile body carries, so a log that dumps a body is caught.
inline constexpr const char* kBodyMarker = "QRB-BODY-MARKER";

}  // namespace hostile
