#pragma once
// The player's progress and settings: a key-value store of integers and texts on SQLite 3.
//
// One file (prefs.sqlite) in the data directory, in WAL mode with synchronous=NORMAL. Every
// write is its own committed transaction, so a value that a set call reported as saved is
// still there after the process is killed (kill -9, crash). There is no fsync per write: a
// power cut or OS crash can lose the last writes, but never corrupts the file.
//
// A file that is not a valid store is moved aside (never deleted) and a fresh store starts.
// A lock file (prefs.lock) keeps a second running game from opening the same directory; the
// SQLite file is also held in exclusive locking mode while open (so no other tool reads it then).
//
// Crash tests: a build configured with QUORBEL_BUILD_STRESS compiles in a kill switch. With
// QUORBEL_STORE_KILL_AT_WRITE=N in its environment the process SIGKILLs itself just before
// its Nth row write (counted from the start, every row of setAll counting), so a test can
// stop the game at each single write in turn. Other builds have no such code.
//
// Not thread-safe: use one store from one thread. The Log given to open() must outlive it.

#include "platform/store/FileLock.hpp"
#include "platform/store/StoreEntry.hpp"
#include "platform/store/StoreOpenError.hpp"

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class Log;

class PreferencesStore {
public:
    class OpenResult;

    /// The store's file in its directory.
    static constexpr std::string_view kFileName = "prefs.sqlite";
    /// The single-instance lock file in the same directory.
    static constexpr std::string_view kLockFileName = "prefs.lock";

    /// Opens (or creates) the store in `directory`, making the directory and its parents if
    /// missing. Fails with Locked when another game process holds it, with Io when the
    /// directory or file cannot be used. Lines about moved-aside files go to `log`, which is
    /// also where failed writes are reported later.
    [[nodiscard]] static OpenResult open(const std::filesystem::path& directory, Log& log);

    /// The path of the store's file in `directory`.
    static std::filesystem::path filePath(const std::filesystem::path& directory);

    PreferencesStore(PreferencesStore&& other) noexcept;
    PreferencesStore& operator=(PreferencesStore&& other) noexcept;
    PreferencesStore(const PreferencesStore&) = delete;
    PreferencesStore& operator=(const PreferencesStore&) = delete;
    /// Closes the database (checkpointing the WAL) and then releases the lock.
    ~PreferencesStore();

    /// What the key holds, in one read: the others below are this, narrowed. Keys are
    /// case-sensitive bytes.
    StoreLookup lookup(std::string_view key) const;
    /// True when the key holds a value (of any kind).
    bool has(std::string_view key) const;
    /// The integer under `key`; `fallback` when missing or when the key holds a text.
    int getInt(std::string_view key, int fallback) const;
    /// The text under `key`, byte for byte; `fallback` when missing or when it holds an integer.
    std::string getString(std::string_view key, std::string_view fallback) const;
    /// What the key holds, as entries() would list it: nullopt when it is missing or holds a
    /// value no setter writes (a real, a blob, an integer outside int).
    std::optional<StoreValueKind> kindOf(std::string_view key) const;

    /// Stores an integer (the key becomes an integer key). False, with one error line in the
    /// log, when the write could not be committed; the previous value then stays.
    [[nodiscard]] bool setInt(std::string_view key, int value);
    /// Stores a text byte for byte (any bytes, including NUL). Same failure rule as setInt.
    [[nodiscard]] bool setString(std::string_view key, std::string_view value);
    /// Stores every entry in one transaction: after a kill at any instant the file holds all of
    /// them or none. False, with one error line, when it could not be committed; the previous
    /// values then all stay. A key given twice keeps its last value.
    [[nodiscard]] bool setAll(std::span<const StoreEntry> entries);

    /// Every key with its value, sorted by key in byte order.
    std::vector<StoreEntry> entries() const;

    /// The directory the store lives in.
    const std::filesystem::path& directory() const { return directory_; }

    /// Test seam: makes the following writes on this connection fail the way they would on
    /// a full disk (SQLITE_FULL: the file may not grow) or a read-only file (SQLITE_READONLY).
    /// Lasts until the store is closed; the file itself is untouched.
    /// None lifts an injected fault again (the disk has room once more).
    enum class WriteFault { None, DiskFull, ReadOnly };
    [[nodiscard]] bool injectWriteFaultForTesting(WriteFault fault);

private:
    struct Statements {
        sqlite3_stmt* get = nullptr;
        sqlite3_stmt* set = nullptr;
        sqlite3_stmt* list = nullptr;
    };

    PreferencesStore(std::filesystem::path directory, FileLock lock, sqlite3* db, Statements statements, Log& log);

    bool write(std::string_view key, const int* intValue, std::string_view textValue);
    /// Binds and runs one row write; on failure `detail` says why.
    bool writeRow(std::string_view key, const int* intValue, std::string_view textValue, std::string& detail);
    void rollBackOpenTransaction();
    void reportError(std::string_view what, std::string_view detail) const;
    void close() noexcept;

    std::filesystem::path directory_;
    FileLock lock_;
    sqlite3* db_ = nullptr;
    Statements statements_;
    Log* log_ = nullptr;
};

/// What open() gives: the store, or why there is none. Check ok() before store().
class [[nodiscard]] PreferencesStore::OpenResult {
public:
    static OpenResult success(PreferencesStore store);
    static OpenResult failure(StoreOpenErrorKind kind, std::string message);

    bool ok() const { return store_.has_value(); }
    explicit operator bool() const { return ok(); }

    /// The opened store; only when ok(). Move it out: `auto store = std::move(result.store());`
    PreferencesStore& store();
    /// Why it failed; only when !ok().
    const StoreOpenError& error() const { return error_; }

private:
    OpenResult() = default;

    std::optional<PreferencesStore> store_;
    StoreOpenError error_;
};

}  // namespace engine
