/*
 * Works out the folder for the player's data, makes it, and finds where a file in it really lives.
 * A home from the environment and one from the password database both pass through
 * fromEnvironment, so the folder below them is always laid out alike. Failures come back as an
 * empty path or an error code, not as a message, and no state is kept between calls. An empty
 * result of defaultDirectory means there is no place to store anything, and create refuses an
 * empty path.
 */
#include "platform/store/DataDirectory.hpp"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace engine {

namespace {

constexpr const char* kAppFolder = "quorbel";

bool isSet(const char* value) { return value != nullptr && value[0] != '\0'; }

std::filesystem::path homeFromPasswordDatabase() {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system names no limit, so a fixed size stands in; a buffer too
    // small makes the lookup below fail, which counts as no home.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // getpwuid_r returns 0 even when the user has no entry and then leaves `found` null, so both
    // are tested before pw_dir is read.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
        !isSet(found->pw_dir)) {
        return {};
    }
    // pw_dir points into `buffer`, which dies with this call; the returned path holds its own
    // copy.
    return found->pw_dir;
}

}  // namespace

std::filesystem::path DataDirectory::fromEnvironment(const char* xdgDataHome, const char* home) {
    if (isSet(xdgDataHome)) {
        std::filesystem::path xdg(xdgDataHome);
        // A relative value falls through to HOME: "/data" gives "/data/quorbel", but "data" with
        // HOME "/home/u" gives "/home/u/.local/share/quorbel".
        if (xdg.is_absolute()) return xdg / kAppFolder;
    }
    if (isSet(home)) return std::filesystem::path(home) / ".local" / "share" / kAppFolder;
    return {};
}

std::filesystem::path DataDirectory::defaultDirectory() {
    std::filesystem::path fromEnv = fromEnvironment(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    if (!fromEnv.empty()) return fromEnv;
    std::filesystem::path home = homeFromPasswordDatabase();
    if (home.empty()) return {};
    // Reached only when the environment gave nothing usable, so XDG_DATA_HOME is passed as unset
    // and the found home alone decides.
    return fromEnvironment(nullptr, home.c_str());
}

bool DataDirectory::create(const std::filesystem::path& directory, std::error_code& ec) {
    ec.clear();
    std::filesystem::path made;
    // Walks from the root down, so each parent exists before its child is made. Normalising first
    // drops "." and folds "..": "/a/b/../c" makes "/a" and "/a/c", never "/a/b". A trailing slash
    // yields an empty last part, which is skipped.
    for (const std::filesystem::path& part : directory.lexically_normal()) {
        made /= part;
        // The order matters: errno is read only after mkdir has failed. EEXIST passes for whatever
        // stands at that path, a plain file too, which is why the whole path is checked after the
        // loop.
        if (part.empty() || part == "/" || ::mkdir(made.c_str(), 0700) == 0 || errno == EEXIST) continue;
        ec = std::error_code(errno, std::generic_category());
        return false;
    }
    if (!std::filesystem::is_directory(directory, ec)) {
        // is_directory can answer no without an error, as for a plain file, so a reason is filled
        // in and false never comes with an empty `ec`.
        if (!ec) ec = std::make_error_code(std::errc::not_a_directory);
        return false;
    }
    return true;
}

std::filesystem::path DataDirectory::storeHome(const std::filesystem::path& directory, std::string_view fileName) {
    std::error_code ec;
    // Resolving the file itself follows a link on it: if it points to "/mnt/s/prefs.sqlite", the
    // answer is "/mnt/s" and not `directory`. canonical needs the file to exist, so before the
    // first save this fails and the folder is resolved instead.
    const std::filesystem::path file = std::filesystem::canonical(directory / fileName, ec);
    if (!ec) return file.parent_path();
    const std::filesystem::path folder = std::filesystem::canonical(directory, ec);
    return ec ? directory : folder;
}

}  // namespace engine
