/*
 * Turns typed keys into entries of one key-value store and back. Each write becomes an Unsaved
 * value that remember() puts in unsaved_, and retryUnsaved() then offers the whole map to the
 * store, clearing it only when the store accepts. Reads look in unsaved_ before the store, so they
 * see values that are grouped or were refused. Switches travel as the integers 1 and 0, and
 * integer lists as Base64 text.
 */
#include "services/GamePreferences.hpp"

#include <cstdint>

#include "platform/core/Base64.hpp"
#include "platform/core/Log.hpp"
#include "platform/store/PreferencesStore.hpp"

namespace quorbel {

namespace {
constexpr std::uint8_t intListTag = 1;
}

// The log is kept as a plain pointer, so it must outlive this object, whereas the store is shared
// and must not be null.
GamePreferences::GamePreferences(std::shared_ptr<engine::PreferencesStore> store, engine::Log& log)
    : store_(std::move(store)), log_(&log) {}

GamePreferences::~GamePreferences() { retryUnsaved(); }

// Values waiting inside storeTogether count as present too, before anything has reached the store.
bool GamePreferences::has(std::string_view key) const {
    return unsaved_.find(key) != unsaved_.end() || store_->has(key);
}

void GamePreferences::reportWrongType(const std::string& key, engine::StoreValueKind expected) const {
    // insert() reports false for a key already in the set, which ends every later report for that
    // key here.
    if (!reportedWrongType_.insert(key).second) return;
    const char* wanted = expected == engine::StoreValueKind::Int ? "an integer" : "a text";
    log_->error("the stored value under \"" + key + "\" is not " + wanted + "; reading it as the default");
}

// Returns nullopt only when the key is absent from both places. A value of the wrong kind gives
// the fallback instead, so get() does not take it for missing and overwrite it with the first-run
// value.
std::optional<int> GamePreferences::storedInt(const std::string& key, int fallback) const {
    if (const auto it = unsaved_.find(key); it != unsaved_.end()) return it->second.number.value_or(fallback);
    const engine::StoreLookup found = store_->lookup(key);
    if (!found.present) return std::nullopt;
    if (found.entry && found.entry->kind == engine::StoreValueKind::Int) return found.entry->intValue;
    reportWrongType(key, engine::StoreValueKind::Int);
    return fallback;
}

std::optional<std::string> GamePreferences::storedText(const std::string& key) const {
    if (const auto it = unsaved_.find(key); it != unsaved_.end()) {
        // A waiting integer reads as empty text, as a stored one does, but without a log line.
        return it->second.number ? std::string() : it->second.text;
    }
    engine::StoreLookup found = store_->lookup(key);
    if (!found.present) return std::nullopt;
    if (found.entry && found.entry->kind == engine::StoreValueKind::Text) return std::move(found.entry->text);
    reportWrongType(key, engine::StoreValueKind::Text);
    return std::string();
}

int GamePreferences::get(const IntKey& key, int firstRun) {
    if (const std::optional<int> value = storedInt(std::string(key.name), key.fallback)) return *value;
    // Kept for the session even when the store refuses it, so it is what a read finds next.
    set(key, firstRun);
    return firstRun;
}

bool GamePreferences::get(const BoolKey& key) {
    if (const std::optional<bool> value = stored(key)) return *value;
    set(key, key.firstRun);
    return key.firstRun;
}

std::optional<int> GamePreferences::stored(const IntKey& key) const {
    return storedInt(std::string(key.name), key.fallback);
}

std::optional<bool> GamePreferences::stored(const BoolKey& key) const {
    // The fallback 0 makes a value of the wrong kind read as false, while a missing key stays
    // nullopt.
    const std::optional<int> value = storedInt(std::string(key.name), 0);
    if (!value) return std::nullopt;
    return *value == 1;
}

std::string GamePreferences::get(const TextKey& key) const {
    return storedText(std::string(key.name)).value_or(std::string());
}

std::vector<int> GamePreferences::get(const IntListKey& key) const {
    const std::string name(key.name);
    const std::optional<std::string> text = storedText(name);
    if (!text) return {};
    const auto bytes = engine::base64Decode(*text);
    // The emptiness test must come before size() - 1, which would wrap around for zero bytes, and
    // before the tag is read. A valid list has 1 + 4n bytes: 9 bytes hold two numbers, and the tag
    // alone is an empty list.
    if (!bytes || bytes->empty() || (bytes->size() - 1) % 4 != 0 || (*bytes)[0] != intListTag) {
        log_->error("the stored obstacle set under \"" + name + "\" is unreadable; using an empty set");
        return {};
    }
    std::vector<int> numbers;
    numbers.reserve((bytes->size() - 1) / 4);
    for (std::size_t i = 1; i + 3 < bytes->size(); i += 4) {
        // Least significant byte first: the bytes 44, 1, 0, 0 give 44 + 256 = 300. Widening to
        // unsigned before shifting keeps a high top byte from overflowing a signed int.
        const std::uint32_t v = std::uint32_t{(*bytes)[i]} | std::uint32_t{(*bytes)[i + 1]} << 8 |
                                std::uint32_t{(*bytes)[i + 2]} << 16 | std::uint32_t{(*bytes)[i + 3]} << 24;
        numbers.push_back(static_cast<int>(v));
    }
    return numbers;
}

void GamePreferences::set(const IntKey& key, int value) { remember(std::string(key.name), Unsaved{value, {}}); }

void GamePreferences::set(const BoolKey& key, bool value) {
    remember(std::string(key.name), Unsaved{value ? 1 : 0, {}});
}

void GamePreferences::set(const TextKey& key, const std::string& text) {
    remember(std::string(key.name), Unsaved{std::nullopt, text});
}

void GamePreferences::set(const IntListKey& key, const std::vector<int>& numbers) {
    remember(std::string(key.name), Unsaved{std::nullopt, encodeIntList(numbers)});
}

// Leaves unsaved_ untouched, so a refused transaction loses nothing; the caller clears the map on
// success.
bool GamePreferences::commitAll() const {
    std::vector<engine::StoreEntry> entries;
    entries.reserve(unsaved_.size());
    for (const auto& [key, value] : unsaved_) {
        engine::StoreEntry entry;
        entry.key = key;
        if (value.number) {
            // The kind is not set here, so this branch relies on a new StoreEntry being an Int.
            entry.intValue = *value.number;
        } else {
            entry.kind = engine::StoreValueKind::Text;
            entry.text = value.text;
        }
        entries.push_back(std::move(entry));
    }
    return store_->setAll(entries);
}

void GamePreferences::remember(const std::string& key, Unsaved value) {
    // A newer value replaces one still waiting: only the latest is ever written.
    unsaved_.insert_or_assign(key, std::move(value));
    // Inside a group the value only waits; the outermost storeTogether commits it.
    if (grouping_ == 0) retryUnsaved();
}

void GamePreferences::retryUnsaved() {
    // Everything still waiting goes in one transaction: values stored together, or refused
    // together by a full disk, reach the file together.
    if (!unsaved_.empty() && commitAll()) unsaved_.clear();
}

void GamePreferences::storeTogether(const std::function<void()>& changes) {
    // The destructor lowers the depth even if `changes` throws. The commit below is then skipped,
    // and the values wait for a later write or the destructor.
    struct Depth {
        int& depth;
        explicit Depth(int& d) : depth(d) { ++depth; }
        ~Depth() { --depth; }
    };
    {
        const Depth inGroup(grouping_);
        changes();
    }
    // The guard's scope has to end before this test, or the outermost call would still see depth 1
    // and never commit.
    if (grouping_ == 0) retryUnsaved();
}

std::string GamePreferences::encodeIntList(const std::vector<int>& numbers) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(1 + 4 * numbers.size());
    bytes.push_back(intListTag);
    for (int n : numbers) {
        // Negative numbers go through their unsigned form: -1 becomes four bytes of 255, and get()
        // casts it back.
        const auto v = static_cast<std::uint32_t>(n);
        for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(v >> shift));
    }
    return engine::base64Encode(bytes);
}

}  // namespace quorbel
