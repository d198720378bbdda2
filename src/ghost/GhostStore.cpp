/*
 * Keeps runs in the preferences as challenge codes, encoding on save and decoding on load, next to
 * the switch that shows ghosts.
 */
#include "ghost/GhostStore.hpp"

#include "services/GamePreferences.hpp"

namespace quorbel {

std::string GhostStore::key(int level) { return "ghost." + std::to_string(level); }

std::optional<Challenge> GhostStore::load(const GamePreferences& prefs, const std::string& key) {
    if (!prefs.has(key)) return std::nullopt;
    return ChallengeCode::decode(prefs.get(TextKey{key})).challenge;
}

bool GhostStore::save(GamePreferences& prefs, const std::string& key, const Challenge& challenge) {
    const std::string code = ChallengeCode::encode(challenge);
    // The length is checked before the write, so a refused save leaves an earlier run under the
    // key in place.
    if (code.size() > maxStoredChars) return false;
    prefs.set(TextKey{key}, code);
    return true;
}

bool GhostStore::shown(const GamePreferences& prefs) {
    return prefs.stored(keys::ghostShown).value_or(true);
}

void GhostStore::setShown(GamePreferences& prefs, bool shown) { prefs.set(keys::ghostShown, shown); }

}  // namespace quorbel
