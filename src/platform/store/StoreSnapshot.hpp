#pragma once
// A read-only look at a preferences store for support tools (`quorbel --dump-store`): every
// row as it is on disk, whatever its type, and nothing in the data directory created, moved,
// or changed. SQLite can't read a WAL database read-only without making files beside it, so
// the store file and its write-ahead log (what a killed game left) are copied to a private
// temporary folder and read there. A running game holds the store's lock: then "in use".

#include <filesystem>
#include <string>
#include <vector>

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
    static Status readCopy(const std::filesystem::path& file, const std::filesystem::path& scratch,
                           std::vector<StoreRow>& rows, std::string& error);
};

}  // namespace engine
