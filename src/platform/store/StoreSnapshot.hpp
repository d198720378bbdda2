#pragma once
// A read-only look at a preferences store for support tools (`quorbel --dump-store`): every
// row as it is on disk, whatever its type, and nothing in the data directory created, moved,
// or changed: the file is read in place, as immutable when it has no write-ahead log (see
// readInPlace). A running game holds the store's lock: then "in use". A data folder that is a
// file, or a store that is a folder, a device or a FIFO, is named for what it is and not read.

#include <filesystem>
#include <string>
#include <vector>

struct sqlite3;

namespace engine {

struct StoreRow {
    /// The key, byte for byte.
    std::string key;
    /// "int", "real", "text", "blob" or "null": the value's type on disk.
    std::string type;
    /// The value as a line shows it: a number, the text's bytes, the blob in hex, or empty.
    std::string value;
};

class StoreSnapshot {
public:
    enum class Status { Read, NoStore, InUse, Unreadable };

    /// Reads every row of the store in `directory`, sorted by key. NoStore when there is no
    /// store file (nothing is made); Unreadable with `error` when the file is not a store.
    static Status read(const std::filesystem::path& directory, std::vector<StoreRow>& rows, std::string& error);

private:
    static Status readInPlace(const std::filesystem::path& file, std::vector<StoreRow>& rows, std::string& error);
    static Status readRows(sqlite3* db, int rc, const std::filesystem::path& file, std::vector<StoreRow>& rows,
                           std::string& error);
};

}  // namespace engine
