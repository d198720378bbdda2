// A database URL as the command line, the settings or the app's options give it, through the
// desktop's own reading of file:// URLs (UrlPolicy::localPath), which decides what a folder
// database reads from the disk.
//
// Properties beyond "no crash":
// - a URL that names a local file is one `check` takes for file://, and one whose scheme alone
//   says file (so the disk is never read for a URL judged as anything else);
// - the file it names is an absolute path with no "." or ".." segment and no control
//   character (a NUL would cut it short, a line break would forge a log line);
// - appending a database path to an accepted folder URL names that path inside the folder's
//   own file, never anywhere else.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/remote/UrlPolicy.hpp"
#include "support/Require.hpp"

namespace {

using engine::UrlPolicy;
using engine::UrlScheme;

void checkPath(const std::string& path) {
    FUZZ_REQUIRE(!path.empty() && path.front() == '/', "a local file is an absolute path");
    for (const char c : path) {
        const auto u = static_cast<unsigned char>(c);
        FUZZ_REQUIRE(u >= 0x20 && u != 0x7f, "a local file has no control character");
    }
    for (const auto& segment : std::filesystem::path(path)) {
        FUZZ_REQUIRE(segment != "." && segment != "..", "a local file has no dot segment");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string url(reinterpret_cast<const char*>(data), size);
    const std::optional<std::string> path = UrlPolicy::localPath(url);
    if (!path) return 0;
    FUZZ_REQUIRE(UrlPolicy::check(url) == UrlScheme::File, "a URL naming a local file is accepted as file://");
    FUZZ_REQUIRE(UrlPolicy::schemeOf(url) == UrlScheme::File, "a URL naming a local file says file:");
    checkPath(*path);
    if (!UrlPolicy::checkBase(url)) return 0;
    const std::optional<std::string> inside = UrlPolicy::localPath(UrlPolicy::withTrailingSlash(url) + "themes/x.json");
    FUZZ_REQUIRE(inside.has_value(), "a database path inside an accepted folder names a file");
    const std::string folder = path->back() == '/' ? *path : *path + "/";
    FUZZ_REQUIRE(*inside == folder + "themes/x.json", "a database path stays inside its folder");
    return 0;
}
