/*
 * Fills a preferences store with known values, reads it back and computes what a hostile case
 * should leave in it. plant() writes two JSON texts and the integers in seededValues; after the
 * game has run, read() opens the store afresh and expectedAfter() edits a copy of the earlier
 * entries into the list to compare with. remoteOwned() and intOf() pick entries out of such lists
 * without touching the disk.
 */
#include "hostile/StoreSeed.hpp"

#include <algorithm>
#include <map>

#include "hostile/HostileCase.hpp"
#include "platform/core/Log.hpp"
#include "platform/store/PreferencesStore.hpp"

namespace hostile {

namespace {

// The version, the three show flags and the counters repeat what appConfig() says, so the stored
// text and the integers agree from the start. colorIndex has no counterpart there, and
// remoteOwned() leaves it out.
const std::map<std::string, int> seededValues = {
    {"versionCode", 9},  {"isBannerShow", 0},  {"isInterstitialShow", 0}, {"isRewardedShow", 0},
    {"counterStart", 3}, {"counterMatch", 4}, {"counterEnd", 5},          {"colorIndex", 1},
};

// Replaces the whole entry, kind included, so a key that held an integer becomes text; a missing
// key is appended.
void setText(std::vector<engine::StoreEntry>& entries, const std::string& key, const std::string& text) {
    auto it = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.key == key; });
    if (it == entries.end()) {
        entries.push_back({key, engine::StoreValueKind::Text, 0, text});
    } else {
        *it = {key, engine::StoreValueKind::Text, 0, text};
    }
}

void setInt(std::vector<engine::StoreEntry>& entries, const std::string& key, int value) {
    auto it = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.key == key; });
    if (it == entries.end()) {
        entries.push_back({key, engine::StoreValueKind::Int, value, {}});
    } else {
        *it = {key, engine::StoreValueKind::Int, value, {}};
    }
}

}  // namespace

const std::string& StoreSeed::themes() {
    // The adjacent raw strings join into one JSON array of two themes.
    static const std::string text =
        R"([{"background":"#111111","obstacle":"#222222","player":"#333333","playertrails":"#444444","raodcolor":"#555555","textcolor":"#666666"},)"
        R"({"background":"#777777","obstacle":"#888888","player":"#999999","playertrails":"#AAAAAA","raodcolor":"#BBBBBB","textcolor":"#CCCCCC"}])";
    return text;
}

const std::string& StoreSeed::appConfig() {
    static const std::string text =
        R"({"version_code":9,"ad_data":[{"ad_id":0,"is_ad_show":false},{"ad_id":1,"is_ad_show":false,"counter_start":3,"counter_match":4,"counter_end":5},{"ad_id":2,"is_ad_show":false}]})";
    return text;
}

bool StoreSeed::plant(const std::filesystem::path& dataDir) {
    engine::Log log;
    log.setSink({});
    auto opened = engine::PreferencesStore::open(dataDir, log);
    if (!opened.ok()) return false;
    engine::PreferencesStore& store = opened.store();
    bool ok = store.setString("colors", themes()) && store.setString("appConfig", appConfig());
    // Once a write fails, `ok` short-circuits the remaining ones, so a false result can leave the
    // store partly seeded.
    for (const auto& [key, value] : seededValues) ok = ok && store.setInt(key, value);
    return ok;
}

std::vector<engine::StoreEntry> StoreSeed::read(const std::filesystem::path& dataDir) {
    engine::Log log;
    log.setSink({});
    auto opened = engine::PreferencesStore::open(dataDir, log);
    if (!opened.ok()) return {};
    return opened.store().entries();
}

std::vector<engine::StoreEntry> StoreSeed::expectedAfter(std::vector<engine::StoreEntry> before, const HostileCase& row) {
    if (row.themesAfter == ThemesAfter::Received) setText(before, "colors", row.colors.body);
    // Any outcome but Kept stores the raw text, while the integers change only for Applied. A
    // configuration can thus be saved without its values taking effect.
    if (row.configAfter != ConfigAfter::Kept) setText(before, "appConfig", row.appConfig.body);
    if (row.configAfter == ConfigAfter::Applied) {
        for (const auto& [key, value] : row.applied) setInt(before, key, value);
    }
    // setText() and setInt() append new keys at the end; sorting gives a fixed key order whichever
    // were added.
    std::sort(before.begin(), before.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
    return before;
}

std::vector<engine::StoreEntry> StoreSeed::remoteOwned(const std::vector<engine::StoreEntry>& entries) {
    std::vector<engine::StoreEntry> owned;
    for (const auto& e : entries) {
        if (e.key == "colors" || e.key == "appConfig" || (seededValues.count(e.key) && e.key != "colorIndex")) {
            owned.push_back(e);
        }
    }
    return owned;
}

int StoreSeed::intOf(const std::vector<engine::StoreEntry>& entries, const std::string& key, int fallback) {
    for (const auto& e : entries) {
        // An entry of another kind doesn't count: asking for "colors", which is stored as text,
        // yields the fallback.
        if (e.key == key && e.kind == engine::StoreValueKind::Int) return e.intValue;
    }
    return fallback;
}

}  // namespace hostile
