// The preferences store in a web browser: the same interface as the desktop's SQLite store,
// on IndexedDB. preferences.pre.js loads every value before main() runs, so reads answer
// from memory. A write is handed to the browser at once: journalled in localStorage and put
// in the frame's IndexedDB transaction, which commits as soon as the frame returns to the
// browser, with the desktop's durability (a killed browser keeps it). The lock is the
// origin's Web Lock (FileLock's browser face), so a second tab is refused like a second
// desktop game.

#include "platform/store/PreferencesStore.hpp"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <utility>

#include "platform/core/Log.hpp"
#include "platform/core/QuotedText.hpp"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Values cross into JavaScript as bytes: a latin-1 string per key (one char per byte), a
// number per integer, a Uint8Array per text.

EM_JS(int, web_prefs_kind, (const char* dir, const char* key, int keyLength), {
    var t = Module.preferences.table(UTF8ToString(dir));
    var k = String.fromCharCode.apply(null, HEAPU8.subarray(key, key + keyLength));
    var v = t ? t.get(k) : undefined;
    if (v === undefined) return 0;
    return typeof v === "number" ? 1 : 2;
});

EM_JS(int, web_prefs_int, (const char* dir, const char* key, int keyLength), {
    var k = String.fromCharCode.apply(null, HEAPU8.subarray(key, key + keyLength));
    return Module.preferences.table(UTF8ToString(dir)).get(k) | 0;
});

EM_JS(int, web_prefs_text_length, (const char* dir, const char* key, int keyLength), {
    var k = String.fromCharCode.apply(null, HEAPU8.subarray(key, key + keyLength));
    return Module.preferences.table(UTF8ToString(dir)).get(k).length;
});

EM_JS(void, web_prefs_copy_text, (const char* dir, const char* key, int keyLength, char* out), {
    var k = String.fromCharCode.apply(null, HEAPU8.subarray(key, key + keyLength));
    HEAPU8.set(Module.preferences.table(UTF8ToString(dir)).get(k), out);
});

// Returns 0 when the write was handed to the browser, else a malloc'ed reason.
EM_JS(char*, web_prefs_put, (const char* dir, const char* key, int keyLength, int isInt, int intValue,
                             const char* text, int textLength), {
    var k = String.fromCharCode.apply(null, HEAPU8.subarray(key, key + keyLength));
    var value = isInt ? intValue : HEAPU8.slice(text, text + textLength);
    var why = Module.preferences.put(UTF8ToString(dir), k, value);
    if (!why) return 0;
    var size = lengthBytesUTF8(why) + 1;
    var out = _malloc(size);
    stringToUTF8(why, out, size);
    return out;
});

// Adds one write to the batch web_prefs_put_staged hands over.
EM_JS(void, web_prefs_stage, (const char* dir, const char* key, int keyLength, int isInt, int intValue,
                              const char* text, int textLength), {
    var k = String.fromCharCode.apply(null, HEAPU8.subarray(key, key + keyLength));
    var value = isInt ? intValue : HEAPU8.slice(text, text + textLength);
    (Module.preferences.staged = Module.preferences.staged || []).push([UTF8ToString(dir), k, value]);
});

// Writes the staged batch in one transaction: 0, or a malloc'ed reason when nothing was kept.
EM_JS(char*, web_prefs_put_staged, (), {
    var writes = Module.preferences.staged || [];
    Module.preferences.staged = [];
    var why = Module.preferences.putAll(writes);
    if (!why) return 0;
    var size = lengthBytesUTF8(why) + 1;
    var out = _malloc(size);
    stringToUTF8(why, out, size);
    return out;
});

EM_JS(int, web_prefs_count, (const char* dir), {
    var t = Module.preferences.table(UTF8ToString(dir));
    return t ? t.size : 0;
});

// The index-th key in byte order, copied to `out` (room for `room` bytes); returns its length.
EM_JS(int, web_prefs_key_at, (const char* dir, int index, char* out, int room), {
    var t = Module.preferences.table(UTF8ToString(dir));
    var keys = Array.from(t.keys()).sort();
    var k = keys[index];
    for (var i = 0; i < k.length && i < room; ++i) HEAPU8[out + i] = k.charCodeAt(i);
    return k.length;
});

EM_JS(void, web_prefs_fault, (int fault), { Module.preferences.fault = fault; });

// What opening the directory found: 0, or a malloc'ed "log:<line>" or "error:<reason>".
EM_JS(char*, web_prefs_open, (const char* dir), {
    var said = Module.preferences.open(UTF8ToString(dir));
    if (!said) return 0;
    var size = lengthBytesUTF8(said) + 1;
    var out = _malloc(size);
    stringToUTF8(said, out, size);
    return out;
});

EM_JS(char*, web_prefs_unavailable, (), {
    var why = Module.preferences ? Module.preferences.unavailable : "the store was not loaded";
    if (!why) return 0;
    var size = lengthBytesUTF8(why) + 1;
    var out = _malloc(size);
    stringToUTF8(why, out, size);
    return out;
});

std::string takeReason(char* reason) {
    std::string text = reason != nullptr ? reason : "";
    free(reason);  // the JavaScript side allocated it with malloc
    return text;
}

int length(std::string_view bytes) { return static_cast<int>(bytes.size()); }

std::string quotedKey(std::string_view key) { return "the game's data " + quotedText(key); }

/// Each line of what loading set aside, as its own error line.
void logEach(Log& log, std::string_view lines) {
    while (!lines.empty()) {
        const std::size_t end = lines.find('\n');
        log.error(std::string(lines.substr(0, end)));
        lines = end == std::string_view::npos ? std::string_view() : lines.substr(end + 1);
    }
}

}  // namespace

PreferencesStore::OpenResult PreferencesStore::open(const fs::path& directory, Log& log) {
    if (directory.empty()) return OpenResult::failure(StoreOpenErrorKind::Io, "no directory for the game's data");
    FileLock lock;
    std::string lockError;
    switch (lock.tryAcquire(directory / kLockFileName, lockError)) {
        case FileLock::Status::Acquired:
            break;
        case FileLock::Status::HeldElsewhere:
            return OpenResult::failure(StoreOpenErrorKind::Locked,
                                       "the game is already open in another tab or window of this browser");
        case FileLock::Status::Error:
            return OpenResult::failure(StoreOpenErrorKind::Io, "could not use the game's data: " + lockError);
    }
    if (std::string why = takeReason(web_prefs_unavailable()); !why.empty()) {
        return OpenResult::failure(StoreOpenErrorKind::Io, "the browser's storage is unavailable: " + why);
    }
    const std::string opened = takeReason(web_prefs_open(directory.c_str()));
    if (opened.starts_with("error:")) return OpenResult::failure(StoreOpenErrorKind::Io, opened.substr(6));
    if (opened.starts_with("log:")) logEach(log, std::string_view(opened).substr(4));
    return OpenResult::success(PreferencesStore(directory, std::move(lock), nullptr, Statements{}, log));
}

fs::path PreferencesStore::filePath(const fs::path& directory) { return directory / kFileName; }

PreferencesStore::PreferencesStore(fs::path directory, FileLock lock, sqlite3* db, Statements statements, Log& log)
    : directory_(std::move(directory)), lock_(std::move(lock)), db_(db), statements_(statements), log_(&log) {}

PreferencesStore::PreferencesStore(PreferencesStore&& other) noexcept
    : directory_(std::move(other.directory_)), lock_(std::move(other.lock_)), log_(other.log_) {}

PreferencesStore& PreferencesStore::operator=(PreferencesStore&& other) noexcept {
    if (this != &other) {
        close();
        directory_ = std::move(other.directory_);
        lock_ = std::move(other.lock_);
        log_ = other.log_;
    }
    return *this;
}

PreferencesStore::~PreferencesStore() { close(); }

// Nothing to flush: every write was handed to the browser as it was made.
void PreferencesStore::close() noexcept { lock_.release(); }

StoreLookup PreferencesStore::lookup(std::string_view key) const {
    if (!lock_.held()) return {};
    const char* dir = directory_.c_str();
    switch (web_prefs_kind(dir, key.data(), length(key))) {
        case 1:
            return {.present = true,
                    .entry = StoreEntry{.key = std::string(key), .kind = StoreValueKind::Int,
                                        .intValue = web_prefs_int(dir, key.data(), length(key)), .text = {}}};
        case 2: {
            std::string text(static_cast<std::size_t>(web_prefs_text_length(dir, key.data(), length(key))), '\0');
            web_prefs_copy_text(dir, key.data(), length(key), text.data());
            return {.present = true,
                    .entry = StoreEntry{.key = std::string(key), .kind = StoreValueKind::Text, .intValue = 0,
                                        .text = std::move(text)}};
        }
        default: return {};
    }
}

bool PreferencesStore::setInt(std::string_view key, int value) { return write(key, &value, {}); }

bool PreferencesStore::setString(std::string_view key, std::string_view value) { return write(key, nullptr, value); }

bool PreferencesStore::write(std::string_view key, const int* intValue, std::string_view textValue) {
    if (!lock_.held()) {
        reportError("could not save " + quotedKey(key), "the store is closed");
        return false;
    }
    const std::string why = takeReason(web_prefs_put(directory_.c_str(), key.data(), length(key), intValue != nullptr,
                                                     intValue != nullptr ? *intValue : 0, textValue.data(),
                                                     length(textValue)));
    if (why.empty()) return true;
    reportError("could not save " + quotedKey(key), why);
    return false;
}

bool PreferencesStore::setAll(std::span<const StoreEntry> entries) {
    if (!lock_.held()) {
        reportError("could not save the game's data", "the store is closed");
        return false;
    }
    for (const StoreEntry& e : entries) {
        const bool isInt = e.kind == StoreValueKind::Int;
        web_prefs_stage(directory_.c_str(), e.key.data(), length(e.key), isInt, e.intValue, e.text.data(),
                        length(e.text));
    }
    const std::string why = takeReason(web_prefs_put_staged());
    if (why.empty()) return true;
    reportError("could not save the game's data", why);
    return false;
}

std::vector<StoreEntry> PreferencesStore::entries() const {
    std::vector<StoreEntry> out;
    if (!lock_.held()) return out;
    const int count = web_prefs_count(directory_.c_str());
    for (int i = 0; i < count; ++i) {
        StoreEntry entry;
        entry.key.resize(256);
        const int size = web_prefs_key_at(directory_.c_str(), i, entry.key.data(), length(entry.key));
        entry.key.resize(static_cast<std::size_t>(size));
        if (size > 256) web_prefs_key_at(directory_.c_str(), i, entry.key.data(), size);
        if (web_prefs_kind(directory_.c_str(), entry.key.data(), size) == 1) {
            entry.intValue = getInt(entry.key, 0);
        } else {
            entry.kind = StoreValueKind::Text;
            entry.text = getString(entry.key, {});
        }
        out.push_back(std::move(entry));
    }
    return out;
}

bool PreferencesStore::injectWriteFaultForTesting(WriteFault fault) {
    if (!lock_.held()) return false;
    web_prefs_fault(fault == WriteFault::DiskFull ? 1 : fault == WriteFault::ReadOnly ? 2 : 0);
    return true;
}

void PreferencesStore::reportError(std::string_view what, std::string_view detail) const {
    if (log_ == nullptr) return;
    log_->error(std::string(what) + " in the browser's storage: " + std::string(detail));
}

}  // namespace engine
