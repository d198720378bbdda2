/*
 * Reads the saved preferences as text rows straight from the SQLite file, without opening the
 * store as the game does. The checks in `read` run from cheap to costly: folder, file, then the
 * lock, and only then does `readInPlace` open the database. `readRows` turns the result of the
 * open and of the query into one status, while `rowOf` converts each record. Only `Status::Read`
 * promises a complete list in `rows`; `error` is filled only for `Unreadable`.
 */
#include "platform/store/StoreSnapshot.hpp"

#include <sqlite3.h>

#include <cctype>
#include <cstdio>
#include <memory>

#include "platform/core/FileKind.hpp"
#include "platform/core/QuotedText.hpp"
#include "platform/store/DataDirectory.hpp"
#include "platform/store/FileLock.hpp"
#include "platform/store/PreferencesStore.hpp"

namespace engine {

namespace {

struct CloseDb {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct FinalizeStatement {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};

std::string bytesOf(sqlite3_stmt* s, int column) {
    // The pointer is fetched before the size, the order SQLite advises. An empty blob comes back
    // as null and yields an empty string, and taking the size from SQLite keeps embedded zero
    // bytes.
    const auto* data = static_cast<const char*>(sqlite3_column_blob(s, column));
    return data != nullptr ? std::string(data, static_cast<std::size_t>(sqlite3_column_bytes(s, column))) : std::string();
}

StoreRow rowOf(sqlite3_stmt* s) {
    StoreRow row;
    row.key = bytesOf(s, 0);
    char number[64];
    // The type is asked before column 1 is fetched, because a converting fetch would make SQLite's
    // answer undefined.
    switch (sqlite3_column_type(s, 1)) {
        case SQLITE_INTEGER:
            row.type = "int";
            row.value = std::to_string(sqlite3_column_int64(s, 1));
            break;
        case SQLITE_FLOAT:
            row.type = "real";
            // Seventeen significant digits let a double be read back exactly: 0.1 becomes
            // 0.10000000000000001.
            std::snprintf(number, sizeof number, "%.17g", sqlite3_column_double(s, 1));
            row.value = number;
            break;
        case SQLITE_TEXT:
            row.type = "text";
            row.value = bytesOf(s, 1);
            break;
        case SQLITE_BLOB:
            row.type = "blob";
            // Two hex digits per byte, so the bytes 0A FF give "0aff".
            for (unsigned char c : bytesOf(s, 1)) {
                std::snprintf(number, sizeof number, "%02x", c);
                row.value += number;
            }
            break;
        default: row.type = "null"; break;
    }
    return row;
}

/// The file's path for a URI: every byte but the unreserved ones percent-encoded, so a '?' or a
/// '#' in a folder's name stays part of the path.
std::string uriPath(const std::filesystem::path& file) {
    std::string out;
    for (const char c : std::filesystem::absolute(file).string()) {
        // `isalnum` is undefined for negative values, which a plain char above 0x7F can be.
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) != 0 || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            out += c;
        } else {
            // Room for '%', two digits and the terminator: a space becomes "%20".
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
            out += escaped;
        }
    }
    return out;
}

std::string quotedPath(const std::filesystem::path& path) { return quotedText(path.string()); }

}  // namespace

StoreSnapshot::Status StoreSnapshot::read(const std::filesystem::path& directory, std::vector<StoreRow>& rows,
                                          std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status folder = fs::status(directory, ec);
    // A missing folder passes this test and ends as `NoStore` below.
    if (fs::exists(folder) && !fs::is_directory(folder)) {
        error = quotedPath(directory) + " is " + FileKind::of(folder) + ", not a folder of the game's data";
        return Status::Unreadable;
    }
    const fs::path file = PreferencesStore::filePath(directory);
    const fs::file_status status = fs::status(file, ec);
    if (!fs::exists(status)) return Status::NoStore;
    if (!fs::is_regular_file(status)) {
        error = quotedPath(file) + " is " + FileKind::of(status) + ", not the game's store";
        return Status::Unreadable;
    }
    const fs::path home = DataDirectory::storeHome(directory, PreferencesStore::kFileName);
    // Must precede `readInPlace`, whose immutable mode takes no SQLite locks and would not notice
    // a writer.
    if (FileLock::heldByOthers(home / PreferencesStore::kLockFileName)) return Status::InUse;
    return readInPlace(file, rows, error);
}

StoreSnapshot::Status StoreSnapshot::readInPlace(const std::filesystem::path& file, std::vector<StoreRow>& rows,
                                                 std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // No game holds the store (its lock is free), so nothing writes it while it is read. With
    // no write-ahead log, the file alone is the store: read as immutable, SQLite makes
    // nothing beside it. A log a killed game left is read too; SQLite then needs its index
    // (-shm) beside it, which is removed again when this read made it.
    const fs::path wal = file.string() + "-wal";
    const fs::path shm = file.string() + "-shm";
    const bool logged = fs::exists(fs::symlink_status(wal, ec));
    // Noted before the open, since SQLite may create the index itself.
    const bool indexed = fs::exists(fs::symlink_status(shm, ec));
    char* uri = sqlite3_mprintf("file:%s?%s", uriPath(file).c_str(), logged ? "mode=ro" : "immutable=1");
    sqlite3* raw = nullptr;
    int rc = uri != nullptr ? sqlite3_open_v2(uri, &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr)
                            : SQLITE_NOMEM;
    sqlite3_free(uri);
    std::unique_ptr<sqlite3, CloseDb> db(raw);
    // The open's result is passed on unchecked, so a failed open is reported in `readRows` too.
    const Status status = readRows(db.get(), rc, file, rows, error);
    // `readRows` has already finalized its statement, so this really closes the file before the
    // index is removed.
    db.reset();
    if (logged && !indexed) fs::remove(shm, ec);
    return status;
}

StoreSnapshot::Status StoreSnapshot::readRows(sqlite3* db, int rc, const std::filesystem::path& file,
                                              std::vector<StoreRow>& rows, std::string& error) {
    sqlite3_stmt* rawStatement = nullptr;
    if (rc == SQLITE_OK) {
        // SQLite opens files lazily, so a file that is no database, or has no such table, usually
        // fails here.
        rc = sqlite3_prepare_v2(db, "SELECT key, value FROM preferences ORDER BY key", -1, &rawStatement, nullptr);
    }
    std::unique_ptr<sqlite3_stmt, FinalizeStatement> statement(rawStatement);
    // The low byte is the primary code: 261 (`SQLITE_BUSY_RECOVERY`) & 0xff is 5, `SQLITE_BUSY`.
    if ((rc & 0xff) == SQLITE_BUSY) return Status::InUse;  // a game holds it through another folder
    if (rc != SQLITE_OK) {
        // Without a handle there is no connection message, only the code's general text.
        error = quotedPath(file) + ": not a Quorbel store (" + (db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc)) + ")";
        return Status::Unreadable;
    }
    // Earlier returns leave the caller's rows untouched; a failure while stepping leaves those
    // read so far.
    rows.clear();
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) rows.push_back(rowOf(statement.get()));
    if ((rc & 0xff) == SQLITE_BUSY) return Status::InUse;
    if (rc != SQLITE_DONE) {
        error = quotedPath(file) + ": " + sqlite3_errmsg(db);
        return Status::Unreadable;
    }
    return Status::Read;
}

}  // namespace engine
