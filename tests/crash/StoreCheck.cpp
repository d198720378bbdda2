/*
 * Opens a store through the game's own store class, copies the progress values out, and then has
 * SQLite check the file through a separate read-only connection. The store object's scope ends
 * before that second connection opens. Each failure returns early with a problem text, and
 * readable becomes true only at the end.
 */
#include "crash/StoreCheck.hpp"

#include <sqlite3.h>

#include <array>

#include "platform/core/Log.hpp"
#include "platform/store/PreferencesStore.hpp"

namespace crash_test {

namespace {

/// PRAGMA integrity_check over the closed file, read-only; "ok" when sound.
std::string integrity(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    std::string verdict = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            // The text belongs to the statement, so it is copied into the string before
            // sqlite3_finalize releases it.
            verdict = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        } else {
            verdict = sqlite3_errmsg(db);
        }
        // Must come before sqlite3_close, which refuses to close a connection with open
        // statements.
        sqlite3_finalize(stmt);
    }
    // Runs after a failed open too, because SQLite can hand back a handle that still needs
    // closing; a null one is harmless.
    sqlite3_close(db);
    return verdict;
}

struct IntKey {
    const char* key;
    int Progress::*field;
};

constexpr std::array<IntKey, 4> progressKeys{{
    {"LevelIncrement", &Progress::levelIncrement},
    {"score", &Progress::score},
    {"playerSkinIndex", &Progress::playerSkinIndex},
    {"playerIndex", &Progress::playerIndex},
}};

}  // namespace

StoreReading readStore(const std::filesystem::path& directory) {
    StoreReading reading;
    const std::filesystem::path file = engine::PreferencesStore::filePath(directory);
    // Noted before the open, which may itself change what is in the directory.
    const bool existed = std::filesystem::exists(file);
    {
        engine::Log log;
        log.setSink({});
        auto opened = engine::PreferencesStore::open(directory, log);
        if (!opened) {
            reading.problem = "the store did not open: " + opened.error().message;
            return reading;
        }
        if (!log.lines().empty()) {
            // The only lines open() writes are about a file it had to move aside.
            reading.problem = "opening logged: " + log.lines().front().text;
            return reading;
        }
        const engine::PreferencesStore store = std::move(opened.store());
        for (const IntKey& k : progressKeys) {
            // Two different fallbacks reveal a value that is not an integer: getInt then returns
            // -1 and -2, while a stored integer gives the same answer twice.
            if (store.has(k.key) && store.getInt(k.key, -1) != store.getInt(k.key, -2)) {
                reading.problem = std::string("\"") + k.key + "\" holds a text";
                return reading;
            }
            // A missing key keeps the default from Progress, for example score 50.
            reading.progress.*k.field = store.getInt(k.key, reading.progress.*k.field);
        }
    }
    if (existed || std::filesystem::exists(file)) {
        const std::string verdict = integrity(file);
        if (verdict != "ok") {
            reading.problem = "integrity_check: " + verdict;
            return reading;
        }
    }
    reading.readable = true;
    return reading;
}

}  // namespace crash_test
