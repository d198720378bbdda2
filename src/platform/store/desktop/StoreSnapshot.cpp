#include "platform/store/StoreSnapshot.hpp"

#include <sqlite3.h>

#include <stdlib.h>

#include <cstdio>
#include <memory>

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
    const auto* data = static_cast<const char*>(sqlite3_column_blob(s, column));
    return data != nullptr ? std::string(data, static_cast<std::size_t>(sqlite3_column_bytes(s, column))) : std::string();
}

StoreRow rowOf(sqlite3_stmt* s) {
    StoreRow row;
    row.key = bytesOf(s, 0);
    char number[64];
    switch (sqlite3_column_type(s, 1)) {
        case SQLITE_INTEGER:
            row.type = "int";
            row.value = std::to_string(sqlite3_column_int64(s, 1));
            break;
        case SQLITE_FLOAT:
            row.type = "real";
            std::snprintf(number, sizeof number, "%.17g", sqlite3_column_double(s, 1));
            row.value = number;
            break;
        case SQLITE_TEXT:
            row.type = "text";
            row.value = bytesOf(s, 1);
            break;
        case SQLITE_BLOB:
            row.type = "blob";
            for (unsigned char c : bytesOf(s, 1)) {
                std::snprintf(number, sizeof number, "%02x", c);
                row.value += number;
            }
            break;
        default: row.type = "null"; break;
    }
    return row;
}

}  // namespace

StoreSnapshot::Status StoreSnapshot::read(const std::filesystem::path& directory, std::vector<StoreRow>& rows,
                                          std::string& error) {
    namespace fs = std::filesystem;
    const fs::path file = PreferencesStore::filePath(directory);
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return Status::NoStore;
    const fs::path home = DataDirectory::storeHome(directory, PreferencesStore::kFileName);
    if (FileLock::heldByOthers(home / PreferencesStore::kLockFileName)) return Status::InUse;
    std::string scratchPattern = (fs::temp_directory_path(ec) / "quorbel-dump-XXXXXX").string();
    if (::mkdtemp(scratchPattern.data()) == nullptr) {
        error = "no temporary folder to read a copy of the store in";
        return Status::Unreadable;
    }
    const fs::path scratch = scratchPattern;
    const Status status = readCopy(file, scratch, rows, error);
    fs::remove_all(scratch, ec);
    return status;
}

StoreSnapshot::Status StoreSnapshot::readCopy(const std::filesystem::path& file, const std::filesystem::path& scratch,
                                              std::vector<StoreRow>& rows, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path copy = scratch / PreferencesStore::kFileName;
    fs::copy_file(file, copy, ec);
    const fs::path wal = file.string() + "-wal";
    if (!ec && fs::exists(wal)) fs::copy_file(wal, copy.string() + "-wal", ec);
    if (ec) {
        error = file.string() + ": " + ec.message();
        return Status::Unreadable;
    }
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(copy.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    std::unique_ptr<sqlite3, CloseDb> db(raw);
    sqlite3_stmt* rawStatement = nullptr;
    if (rc == SQLITE_OK) {
        rc = sqlite3_prepare_v2(db.get(), "SELECT key, value FROM preferences ORDER BY key", -1, &rawStatement, nullptr);
    }
    std::unique_ptr<sqlite3_stmt, FinalizeStatement> statement(rawStatement);
    if (rc != SQLITE_OK) {
        error = file.string() + ": not a Quorbel store (" + (db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(rc)) + ")";
        return Status::Unreadable;
    }
    rows.clear();
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) rows.push_back(rowOf(statement.get()));
    if (rc != SQLITE_DONE) {
        error = file.string() + ": " + sqlite3_errmsg(db.get());
        return Status::Unreadable;
    }
    return Status::Read;
}

}  // namespace engine
