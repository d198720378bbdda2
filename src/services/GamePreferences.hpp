#pragma once
// Reads and writes the persisted values of PreferenceKeys.hpp by key, with each key's type,
// first-run value, read fallback and stored encoding. GameManager's getters and setters go
// through here; so do completions that may run after their GameManager is gone, which is why
// this holds the store by shared ownership and no game object.
//
// A write the store refuses (a full disk) is not dropped: the value is kept here, read back
// for the rest of the session, and written again after the next write the store takes and
// when this object goes away, together with the other values still waiting (values stored
// together stay together). The file keeps its last committed values meanwhile, so the
// game plays on as if it had saved (the level advances, a retry shows the same obstacles)
// and the progress reaches the disk as soon as there is room for it.
//
// A stored value of another type than its key's (an edited store, an older build) reads as
// the key's fallback and stays as it is; the first such read of each key logs one error
// line, so a hand-edited store is explained without flooding the log every frame.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/StoreEntry.hpp"
#include "services/PreferenceKeys.hpp"

namespace engine {
class Log;
class PreferencesStore;
}  // namespace engine

namespace quorbel {

class GamePreferences {
public:
    /// Keeps the store alive as long as this object; `log` receives unreadable-list errors.
    GamePreferences(std::shared_ptr<engine::PreferencesStore> store, engine::Log& log);
    /// Makes a last attempt at the values the store refused.
    ~GamePreferences();
    GamePreferences(const GamePreferences&) = delete;
    GamePreferences& operator=(const GamePreferences&) = delete;

    // Reads: integers and switches create a missing key with its first-run value first, so
    // they are writes too.
    int get(const IntKey& key) { return get(key, key.firstRun); }
    /// `firstRun` replaces the key's own (the skin keys take the scene's configured value).
    int get(const IntKey& key, int firstRun);
    bool get(const BoolKey& key);
    /// The value as stored, or nullopt when the key holds none: a read that writes nothing.
    std::optional<int> stored(const IntKey& key) const;
    std::optional<bool> stored(const BoolKey& key) const;
    std::string get(const TextKey& key) const;
    /// Logs an unreadable list, leaving it as it is stored.
    std::vector<int> get(const IntListKey& key) const;
    /// Whether the key holds a value (stored, or refused and kept for the session).
    bool has(std::string_view key) const;

    // Writes only store. A write the store rejects (it logs why) is kept for the session.
    void set(const IntKey& key, int value);
    void set(const BoolKey& key, bool value);
    void set(const TextKey& key, const std::string& text);
    void set(const IntListKey& key, const std::vector<int>& numbers);

    /// Runs `changes` (calls of the writes above) and stores all they set in one transaction,
    /// so a kill at any instant leaves all of it or none. Reads inside see the new values.
    /// Nested calls join the outermost one.
    void storeTogether(const std::function<void()>& changes);

    /// The stored form of an integer list (see IntListKey).
    static std::string encodeIntList(const std::vector<int>& numbers);

    /// Keys whose last write the store refused and that still wait for room.
    std::size_t unsavedCount() const { return unsaved_.size(); }

private:
    /// A value the store refused: an integer or a text.
    struct Unsaved {
        std::optional<int> number;
        std::string text;
    };
    // One read each (the value waiting for room, else one lookup in the store): nullopt
    // when the key holds nothing; a value of the other kind reads as `fallback`, or empty.
    std::optional<int> storedInt(const std::string& key, int fallback) const;
    std::optional<std::string> storedText(const std::string& key) const;
    /// Logs, once per key for this object's life, that the stored value is not `expected`'s kind.
    void reportWrongType(const std::string& key, engine::StoreValueKind expected) const;
    bool commitAll() const;
    void remember(const std::string& key, Unsaved value);
    void retryUnsaved();

    std::shared_ptr<engine::PreferencesStore> store_;
    engine::Log* log_;
    std::map<std::string, Unsaved, std::less<>> unsaved_;
    // Depth of storeTogether calls: while above 0, writes wait in unsaved_ for the one commit.
    int grouping_ = 0;
    // Keys whose wrong-typed value was already reported (mutable: a read reports once).
    mutable std::set<std::string, std::less<>> reportedWrongType_;
};

}  // namespace quorbel
