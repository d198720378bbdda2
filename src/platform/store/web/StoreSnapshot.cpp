// The store's rows as they are saved, read without opening the store (so nothing is moved or
// written). Under node that is the data directory's prefs.json (preferences.pre.js); a page
// has no command line to ask for a dump, and its IndexedDB database is shown row by row by
// the browser's developer tools.

#include "platform/store/StoreSnapshot.hpp"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <string>

namespace engine {

namespace {

// The number of rows read into Module.preferences.peeked, -1 when nothing was stored yet, -2
// with a malloc'ed reason in *error.
EM_JS(int, web_snapshot_read, (const char* dir, char** error), {
    var found = Module.preferences.peek(UTF8ToString(dir));
    if (found.none) return -1;
    if (found.error) {
        var size = lengthBytesUTF8(found.error) + 1;
        var out = _malloc(size);
        stringToUTF8(found.error, out, size);
        HEAPU32[error >> 2] = out;
        return -2;
    }
    Module.preferences.peeked = Array.from(found.rows.entries()).sort(function (a, b) {
        return a[0] < b[0] ? -1 : a[0] > b[0] ? 1 : 0;
    });
    return Module.preferences.peeked.length;
});

// The length of row `index`'s key (field 0) or text (field 1), or -1 for an integer's text.
EM_JS(int, web_snapshot_length, (int index, int field), {
    var row = Module.preferences.peeked[index];
    if (field === 0) return row[0].length;
    return typeof row[1] === "number" ? -1 : row[1].length;
});

EM_JS(void, web_snapshot_copy, (int index, int field, char* out), {
    var row = Module.preferences.peeked[index];
    if (field === 0) {
        for (var i = 0; i < row[0].length; ++i) HEAPU8[out + i] = row[0].charCodeAt(i);
    } else {
        HEAPU8.set(row[1], out);
    }
});

EM_JS(int, web_snapshot_int, (int index), { return Module.preferences.peeked[index][1]; });

std::string field(int index, int which) {
    std::string bytes(static_cast<std::size_t>(web_snapshot_length(index, which)), '\0');
    web_snapshot_copy(index, which, bytes.data());
    return bytes;
}

}  // namespace

StoreSnapshot::Status StoreSnapshot::read(const std::filesystem::path& directory, std::vector<StoreRow>& rows,
                                          std::string& error) {
    rows.clear();
    char* reason = nullptr;
    const int count = web_snapshot_read(directory.c_str(), &reason);
    if (count == -1) return Status::NoStore;
    if (count < 0) {
        error = reason != nullptr ? reason : "the store could not be read";
        free(reason);  // the JavaScript side allocated it with malloc
        return Status::Unreadable;
    }
    for (int i = 0; i < count; ++i) {
        if (web_snapshot_length(i, 1) < 0) {
            rows.push_back({field(i, 0), "int", std::to_string(web_snapshot_int(i))});
        } else {
            rows.push_back({field(i, 0), "text", field(i, 1)});
        }
    }
    return Status::Read;
}

}  // namespace engine
