#include "platform/store/PreferencesStore.hpp"

#include "platform/store/DataDirectory.hpp"

#include "platform/core/Log.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

namespace engine {

namespace fs = std::filesystem;

namespace {

// Marks the file as ours ("QRB1" in the database header), so an alien SQLite file is told apart.
constexpr int kApplicationId = 0x51524231;
constexpr int kSchemaVersion = 1;
// Only a foreign tool (the sqlite3 shell) can hold the file while we hold the lock: wait a little.
constexpr int kBusyTimeoutMs = 250;

constexpr const char* kTable = "preferences";
constexpr const char* kGetSql = "SELECT value FROM preferences WHERE key = ?1";
constexpr const char* kSetSql =
    "INSERT INTO preferences (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value";
constexpr const char* kListSql = "SELECT key, value FROM preferences ORDER BY key";

std::string createSchemaSql() {
    // Only our own constants go into this text; keys and values are always bound parameters.
    return "BEGIN IMMEDIATE;"
           "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) STRICT, WITHOUT ROWID;"
           "PRAGMA application_id = " +
           std::to_string(kApplicationId) +
           ";"
           "PRAGMA user_version = " +
           std::to_string(kSchemaVersion) +
           ";"
           "COMMIT;";
}

/// A key or text for one log line: printable ASCII as is, other bytes as \xNN.
std::string printable(std::string_view bytes, std::size_t limit = 200) {
    std::string out;
    std::size_t count = 0;
    for (char c : bytes) {
        if (count++ == limit) {
            out += "...";
            break;
        }
        auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f && byte != '\\') {
            out += c;
        } else {
            std::array<char, 5> hex{};
            std::snprintf(hex.data(), hex.size(), "\\x%02x", byte);
            out += hex.data();
        }
    }
    return out;
}

std::string quotedKey(std::string_view key) { return "the game's data '" + printable(key) + "'"; }

/// Binds bytes as TEXT with their exact length (embedded NUL and invalid UTF-8 included).
int bindBytes(sqlite3_stmt* statement, int index, std::string_view bytes) {
    // An empty string_view may have a null data(); SQLite would bind that as NULL.
    const char* data = bytes.data() != nullptr ? bytes.data() : "";
    return sqlite3_bind_text64(statement, index, data, bytes.size(), SQLITE_STATIC, SQLITE_UTF8);
}

std::string columnBytes(sqlite3_stmt* statement, int column) {
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    int size = sqlite3_column_bytes(statement, column);
    if (data == nullptr || size <= 0) return {};
    return std::string(data, static_cast<std::size_t>(size));
}

bool fitsInt(sqlite3_int64 value) {
    return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
}

/// Resets a cached statement when a read leaves scope, so no read transaction stays open.
class StatementScope {
public:
    explicit StatementScope(sqlite3_stmt* statement) : statement_(statement) {}
    ~StatementScope() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    StatementScope(const StatementScope&) = delete;
    StatementScope& operator=(const StatementScope&) = delete;

private:
    sqlite3_stmt* statement_;
};

enum class Verdict {
    /// The connection is open and the statements are prepared.
    Ready,
    /// The file is not a valid store: move it aside.
    Invalid,
    /// The file could not be used (I/O, permissions, newer schema): leave it alone.
    Failed,
};

struct Connection {
    Verdict verdict = Verdict::Failed;
    std::string detail;
    /// Set when the store works but not as intended (e.g. no WAL on this file system).
    std::string warning;
    /// The file is held by another connection (another running game).
    bool busy = false;
    sqlite3* db = nullptr;
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* set = nullptr;
    sqlite3_stmt* list = nullptr;
};

Verdict verdictFor(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB ? Verdict::Invalid : Verdict::Failed;
}

std::string errorText(sqlite3* db, int rc) {
    const char* message = db != nullptr ? sqlite3_errmsg(db) : nullptr;
    return message != nullptr ? message : sqlite3_errstr(rc);
}

/// Runs a statement of our own and reads column 0 of its first row as text.
int queryText(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
        out = columnBytes(statement, 0);
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        out.clear();
        rc = SQLITE_OK;
    }
    sqlite3_finalize(statement);
    return rc;
}

int queryInt(sqlite3* db, const char* sql, sqlite3_int64& out) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(statement);
    out = 0;
    if (rc == SQLITE_ROW) {
        out = sqlite3_column_int64(statement, 0);
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        rc = SQLITE_OK;
    }
    sqlite3_finalize(statement);
    return rc;
}

/// The schema's own settings for a connection: the game makes no trigger, so none may run on
/// its writes (a foreign tool's AFTER UPDATE could delete the progress), and nothing in the
/// file's schema may call a function with side effects.
int guardConnection(sqlite3* db) {
    int rc = sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    return rc;
}

/// Drops every trigger in the file (the game makes none: any there came from another tool).
/// Returns the line to log, naming them; empty when there were none. A trigger that can't be
/// dropped still never fires on this connection (guardConnection).
std::string removeForeignTriggers(sqlite3* db) {
    std::vector<std::string> names;
    sqlite3_stmt* list = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name FROM sqlite_schema WHERE type = 'trigger' ORDER BY name", -1, &list,
                           nullptr) != SQLITE_OK) {
        return "its triggers could not be listed: " + errorText(db, SQLITE_ERROR);
    }
    while (sqlite3_step(list) == SQLITE_ROW) names.push_back(columnBytes(list, 0));
    sqlite3_finalize(list);
    if (names.empty()) return {};
    std::string named;
    std::string failed;
    for (const std::string& name : names) {
        named += (named.empty() ? "'" : ", '") + printable(name) + "'";
        char* sql = sqlite3_mprintf("DROP TRIGGER \"%w\"", name.c_str());
        const int rc = sql != nullptr ? sqlite3_exec(db, sql, nullptr, nullptr, nullptr) : SQLITE_NOMEM;
        sqlite3_free(sql);
        if (rc != SQLITE_OK && failed.empty()) failed = errorText(db, rc);
    }
    if (!failed.empty()) return "it holds triggers the game did not make (" + named + "); they never run, but could not be removed: " + failed;
    return "it held triggers the game did not make (" + named + "); removed them, the values are kept";
}

void closeConnection(Connection& c, bool keepWal) {
    sqlite3_finalize(c.get);
    sqlite3_finalize(c.set);
    sqlite3_finalize(c.list);
    c.get = c.set = c.list = nullptr;
    if (c.db != nullptr) {
        // A file we move aside keeps its WAL as it was: no checkpoint into it, no deletion.
        if (keepWal) sqlite3_db_config(c.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_close_v2(c.db);
        c.db = nullptr;
    }
}

/// Opens the file and checks that it is our store (or empty, then makes it one).
Connection connect(const fs::path& file) {
    Connection c;
    auto fail = [&c](Verdict verdict, std::string detail) {
        closeConnection(c, verdict == Verdict::Invalid);
        c.verdict = verdict;
        c.detail = std::move(detail);
        return std::move(c);
    };
    auto failOn = [&c, &fail](int rc, const std::string& what) {
        // Busy past the timeout: another game holds this very file, reached through another
        // folder (a hard link), so the folder's lock could not tell.
        if ((rc & 0xff) == SQLITE_BUSY) c.busy = true;
        return fail(verdictFor(rc), what + ": " + errorText(c.db, rc));
    };

    int rc = sqlite3_open_v2(file.c_str(), &c.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc != SQLITE_OK) return failOn(rc, "could not open it");
    if ((rc = guardConnection(c.db)) != SQLITE_OK) return failOn(rc, "could not open it safely");
    sqlite3_busy_timeout(c.db, kBusyTimeoutMs);
    // We hold the directory's lock for the store's whole life anyway, so SQLite may keep its
    // file lock too: with WAL this needs no shared-memory index and no lock calls per
    // transaction (a read costs ~1 us instead of ~4). Set before the first access, as SQLite asks.
    rc = sqlite3_exec(c.db, "PRAGMA locking_mode = EXCLUSIVE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failOn(rc, "could not lock it");
    if (sqlite3_db_readonly(c.db, "main") == 1) return fail(Verdict::Failed, "it can only be read, not written");

    // Read-only checks first, so a file we move aside is moved as it was.
    std::string check;
    rc = queryText(c.db, "PRAGMA quick_check(1)", check);  // stop at the first problem
    if (rc != SQLITE_OK) return failOn(rc, "it could not be checked");
    if (check != "ok") {
        constexpr std::string_view kHeader = "*** in database main ***\n";
        if (check.starts_with(kHeader)) check.erase(0, kHeader.size());
        return fail(Verdict::Invalid, "quick_check: " + printable(check));
    }

    sqlite3_int64 applicationId = 0;
    sqlite3_int64 userVersion = 0;
    sqlite3_int64 objects = 0;
    sqlite3_int64 tables = 0;
    if ((rc = queryInt(c.db, "PRAGMA application_id", applicationId)) != SQLITE_OK ||
        (rc = queryInt(c.db, "PRAGMA user_version", userVersion)) != SQLITE_OK ||
        (rc = queryInt(c.db, "SELECT count(*) FROM sqlite_schema", objects)) != SQLITE_OK ||
        (rc = queryInt(c.db, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'preferences'",
                       tables)) != SQLITE_OK) {
        return failOn(rc, "its schema could not be read");
    }
    const bool fresh = objects == 0 && applicationId == 0 && userVersion == 0;
    if (!fresh) {
        if (applicationId != kApplicationId) return fail(Verdict::Invalid, "it is not a Quorbel preferences store");
        if (userVersion > kSchemaVersion) {
            return fail(Verdict::Failed, "it was written by a newer version of Quorbel (schema " +
                                             std::to_string(userVersion) + ")");
        }
        if (tables != 1) return fail(Verdict::Invalid, std::string("its ") + kTable + " table is missing");
    }

    std::string mode;
    rc = queryText(c.db, "PRAGMA journal_mode = WAL", mode);
    if (rc != SQLITE_OK) return failOn(rc, "could not switch it to WAL");
    if (mode != "wal") c.warning = "the file system does not allow WAL; the store uses journal mode " + mode;
    rc = sqlite3_exec(c.db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failOn(rc, "could not set synchronous=NORMAL");
    if (!fresh) {
        if (std::string removed = removeForeignTriggers(c.db); !removed.empty()) {
            c.warning += (c.warning.empty() ? "" : "; ") + removed;
        }
    }

    if (fresh) {
        rc = sqlite3_exec(c.db, createSchemaSql().c_str(), nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            std::string detail = "could not create the store: " + errorText(c.db, rc);
            if (sqlite3_get_autocommit(c.db) == 0) sqlite3_exec(c.db, "ROLLBACK", nullptr, nullptr, nullptr);
            return fail(Verdict::Failed, detail);
        }
    }

    for (auto [sql, target] : {std::pair{kGetSql, &c.get}, std::pair{kSetSql, &c.set}, std::pair{kListSql, &c.list}}) {
        rc = sqlite3_prepare_v3(c.db, sql, -1, SQLITE_PREPARE_PERSISTENT, target, nullptr);
        if (rc != SQLITE_OK) {
            // SQLITE_ERROR here means our table has another layout (no such column, ...).
            Verdict verdict = (rc & 0xff) == SQLITE_ERROR ? Verdict::Invalid : verdictFor(rc);
            return fail(verdict, std::string("its ") + kTable + " table is not usable: " + errorText(c.db, rc));
        }
    }
    c.verdict = Verdict::Ready;
    return c;
}

std::string utcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::array<char, 32> text{};
    std::strftime(text.data(), text.size(), "%Y%m%dT%H%M%SZ", &utc);
    return text.data();
}

/// Renames without ever replacing an existing `to`. On failure returns false with errno's value.
bool renameNoReplace(const fs::path& from, const fs::path& to, int& error) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) {
        error = errno;
        return false;
    }
    // A file system without RENAME_NOREPLACE: a hard link never replaces either.
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return true;
    }
    if (errno == EEXIST || errno == ENOENT) {
        error = errno;
        return false;
    }
    // No hard links either: check, then rename. We hold the store's lock, so no other game races.
    std::error_code ec;
    if (fs::exists(fs::symlink_status(to, ec))) {
        error = EEXIST;
        return false;
    }
    if (::rename(from.c_str(), to.c_str()) == 0) return true;
    error = errno;
    return false;
}

/// Moves `file` (with its -wal, -shm and -journal) to a new name next to it and logs one line.
bool moveAside(const fs::path& file, const std::string& reason, Log& log, std::string& error) {
    const std::string stamp = utcStamp();
    std::string target;
    for (int n = 1;; ++n) {
        target = file.string();
        target.append(".corrupt-").append(stamp);
        if (n > 1) target.append("-").append(std::to_string(n));
        int err = 0;
        if (renameNoReplace(file, target, err)) break;
        if (err == ENOENT) break;  // only side files are left: they still go under this name
        if ((err != EEXIST && err != ENOTEMPTY) || n == 10000) {
            error = "could not move the invalid store " + file.string() + " (" + reason + ") aside: " +
                    std::strerror(err);
            return false;
        }
    }
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const fs::path side = file.string() + suffix;
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(side, ec))) continue;
        int err = 0;
        if (!renameNoReplace(side, target + suffix, err)) {
            // A stale WAL or journal must not be applied to the fresh store: stop here.
            error = "moved the invalid store " + file.string() + " to " + target + " but could not move " +
                    side.string() + ": " + std::strerror(err);
            return false;
        }
    }
    log.error("the game's data file " + file.string() + " was not a valid store (" + reason + "); moved it to " +
              target + " and started a fresh store");
    return true;
}

#ifdef QUORBEL_STORE_KILL_SWITCH
/// The crash tests' kill switch (see the header): dies just before the Nth row write.
void killBeforeWriteIfAsked() {
    static const long killAt = [] {
        const char* text = std::getenv("QUORBEL_STORE_KILL_AT_WRITE");
        return text != nullptr ? std::strtol(text, nullptr, 10) : 0L;
    }();
    static long writes = 0;
    if (killAt > 0 && ++writes == killAt) ::kill(::getpid(), SIGKILL);
}
#else
void killBeforeWriteIfAsked() {}
#endif

}  // namespace

// ---------------------------------------------------------------------------------------------

PreferencesStore::OpenResult PreferencesStore::open(const fs::path& directory, Log& log) {
    if (directory.empty()) return OpenResult::failure(StoreOpenErrorKind::Io, "no directory for the game's data");
    std::error_code ec;
    if (!DataDirectory::create(directory, ec)) {
        return OpenResult::failure(StoreOpenErrorKind::Io, "could not create the game's data directory " +
                                                               directory.string() + ": " + ec.message());
    }

    FileLock lock;
    std::string lockError;
    // Beside the file the store really is, so two data directories that reach one store
    // through a symlink find each other's lock.
    switch (lock.tryAcquire(DataDirectory::storeHome(directory, kFileName) / kLockFileName, lockError)) {
        case FileLock::Status::Acquired:
            break;
        case FileLock::Status::HeldElsewhere:
            return OpenResult::failure(StoreOpenErrorKind::Locked, "the game's data in " + directory.string() +
                                                                       " is in use by another running Quorbel");
        case FileLock::Status::Error:
            return OpenResult::failure(StoreOpenErrorKind::Io,
                                       "could not use the game's data in " + directory.string() + ": " + lockError);
    }

    const fs::path file = filePath(directory);
    for (int attempt = 0;; ++attempt) {
        Connection c = connect(file);
        if (c.verdict == Verdict::Ready) {
            if (!c.warning.empty()) log.error("the game's data file " + file.string() + ": " + c.warning);
            return OpenResult::success(
                PreferencesStore(directory, std::move(lock), c.db, Statements{c.get, c.set, c.list}, log));
        }
        if (c.verdict == Verdict::Failed && c.busy) {
            return OpenResult::failure(StoreOpenErrorKind::Locked, "the game's data in " + directory.string() +
                                                                       " is in use by another running Quorbel");
        }
        if (c.verdict == Verdict::Failed) {
            return OpenResult::failure(StoreOpenErrorKind::Io,
                                       "could not open the game's data file " + file.string() + ": " + c.detail);
        }
        if (attempt > 0) {
            return OpenResult::failure(StoreOpenErrorKind::Io,
                                       "could not start a fresh store in " + file.string() + ": " + c.detail);
        }
        std::string moveError;
        if (!moveAside(file, c.detail, log, moveError)) return OpenResult::failure(StoreOpenErrorKind::Io, moveError);
    }
}

fs::path PreferencesStore::filePath(const fs::path& directory) { return directory / kFileName; }

PreferencesStore::PreferencesStore(fs::path directory, FileLock lock, sqlite3* db, Statements statements, Log& log)
    : directory_(std::move(directory)), lock_(std::move(lock)), db_(db), statements_(statements), log_(&log) {}

PreferencesStore::PreferencesStore(PreferencesStore&& other) noexcept
    : directory_(std::move(other.directory_)),
      lock_(std::move(other.lock_)),
      db_(std::exchange(other.db_, nullptr)),
      statements_(std::exchange(other.statements_, Statements{})),
      log_(other.log_) {}

PreferencesStore& PreferencesStore::operator=(PreferencesStore&& other) noexcept {
    if (this != &other) {
        close();
        directory_ = std::move(other.directory_);
        lock_ = std::move(other.lock_);
        db_ = std::exchange(other.db_, nullptr);
        statements_ = std::exchange(other.statements_, Statements{});
        log_ = other.log_;
    }
    return *this;
}

PreferencesStore::~PreferencesStore() { close(); }

void PreferencesStore::close() noexcept {
    sqlite3_finalize(statements_.get);
    sqlite3_finalize(statements_.set);
    sqlite3_finalize(statements_.list);
    statements_ = Statements{};
    if (db_ != nullptr) {
        // The last connection checkpoints the WAL into the file and removes it.
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
    lock_.release();  // only after the file is closed, so the next game finds it complete
}

StoreLookup PreferencesStore::lookup(std::string_view key) const {
    if (db_ == nullptr) return {};
    sqlite3_stmt* statement = statements_.get;
    StatementScope scope(statement);
    int rc = bindBytes(statement, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    if (rc != SQLITE_ROW) {
        if (rc != SQLITE_DONE) reportError("could not read " + quotedKey(key), errorText(db_, rc));
        return {};
    }
    StoreLookup found{.present = true, .entry = std::nullopt};
    const int type = sqlite3_column_type(statement, 0);
    if (type == SQLITE_INTEGER && fitsInt(sqlite3_column_int64(statement, 0))) {
        found.entry = StoreEntry{.key = std::string(key), .kind = StoreValueKind::Int,
                                 .intValue = static_cast<int>(sqlite3_column_int64(statement, 0)), .text = {}};
    } else if (type == SQLITE_TEXT) {
        found.entry = StoreEntry{.key = std::string(key), .kind = StoreValueKind::Text, .intValue = 0,
                                 .text = columnBytes(statement, 0)};
    }
    return found;
}

bool PreferencesStore::setInt(std::string_view key, int value) { return write(key, &value, {}); }

bool PreferencesStore::setString(std::string_view key, std::string_view value) { return write(key, nullptr, value); }

bool PreferencesStore::writeRow(std::string_view key, const int* intValue, std::string_view textValue,
                                std::string& detail) {
    killBeforeWriteIfAsked();
    sqlite3_stmt* statement = statements_.set;
    int rc = bindBytes(statement, 1, key);
    if (rc == SQLITE_OK) {
        rc = intValue != nullptr ? sqlite3_bind_int(statement, 2, *intValue) : bindBytes(statement, 2, textValue);
    }
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    const bool written = rc == SQLITE_DONE;
    if (!written) detail = errorText(db_, rc);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return written;
}

void PreferencesStore::rollBackOpenTransaction() {
    // Should a transaction still be open (it can after some I/O errors), roll it back so the
    // committed values stay.
    if (sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

bool PreferencesStore::write(std::string_view key, const int* intValue, std::string_view textValue) {
    if (db_ == nullptr) {
        reportError("could not save " + quotedKey(key), "the store is closed");
        return false;
    }
    std::string detail;
    // Autocommit: the row is its own transaction, and SQLite rolls a failed one back.
    if (writeRow(key, intValue, textValue, detail)) return true;
    rollBackOpenTransaction();
    reportError("could not save " + quotedKey(key), detail);
    return false;
}

bool PreferencesStore::setAll(std::span<const StoreEntry> entries) {
    if (entries.empty()) return true;
    const std::string what = entries.size() == 1 ? "could not save " + quotedKey(entries.front().key)
                                                 : "could not save " + std::to_string(entries.size()) +
                                                       " values of the game's data together (" +
                                                       printable(entries.front().key) + ", ...)";
    if (db_ == nullptr) {
        reportError(what, "the store is closed");
        return false;
    }
    int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        reportError(what, errorText(db_, rc));
        return false;
    }
    std::string detail;
    for (const StoreEntry& entry : entries) {
        const bool isInt = entry.kind == StoreValueKind::Int;
        if (!writeRow(entry.key, isInt ? &entry.intValue : nullptr, entry.text, detail)) {
            rollBackOpenTransaction();
            reportError(what, detail);
            return false;
        }
    }
    rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return true;
    detail = errorText(db_, rc);
    rollBackOpenTransaction();
    reportError(what, detail);
    return false;
}

std::vector<StoreEntry> PreferencesStore::entries() const {
    std::vector<StoreEntry> out;
    if (db_ == nullptr) return out;
    sqlite3_stmt* statement = statements_.list;
    StatementScope scope(statement);
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        StoreEntry entry;
        entry.key = columnBytes(statement, 0);
        int type = sqlite3_column_type(statement, 1);
        if (type == SQLITE_INTEGER && fitsInt(sqlite3_column_int64(statement, 1))) {
            entry.kind = StoreValueKind::Int;
            entry.intValue = static_cast<int>(sqlite3_column_int64(statement, 1));
        } else if (type == SQLITE_TEXT) {
            entry.kind = StoreValueKind::Text;
            entry.text = columnBytes(statement, 1);
        } else {
            continue;  // not written by us (a real, a blob, a huge integer): not a preference we know
        }
        out.push_back(std::move(entry));
    }
    if (rc != SQLITE_DONE) reportError("could not list the game's data", errorText(db_, rc));
    return out;
}

bool PreferencesStore::injectWriteFaultForTesting(WriteFault fault) {
    if (db_ == nullptr) return false;
    // max_page_count cannot go below the current size: 1 means "the file may not grow".
    const char* sql = "PRAGMA max_page_count = 1073741823; PRAGMA query_only = 0";
    if (fault == WriteFault::DiskFull) sql = "PRAGMA max_page_count = 1";
    if (fault == WriteFault::ReadOnly) sql = "PRAGMA query_only = 1";
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

void PreferencesStore::reportError(std::string_view what, std::string_view detail) const {
    if (log_ == nullptr) return;
    log_->error(std::string(what) + " in " + filePath(directory_).string() + ": " + std::string(detail));
}

}  // namespace engine
