#include "platform/store/DataDirectory.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace engine {

namespace {

constexpr const char* kAppFolder = "quorbel";

bool isSet(const char* value) { return value != nullptr && value[0] != '\0'; }

std::filesystem::path homeFromPasswordDatabase() {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
        !isSet(found->pw_dir)) {
        return {};
    }
    return found->pw_dir;
}

}  // namespace

std::filesystem::path DataDirectory::fromEnvironment(const char* xdgDataHome, const char* home) {
    if (isSet(xdgDataHome)) {
        std::filesystem::path xdg(xdgDataHome);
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
    return fromEnvironment(nullptr, home.c_str());
}

std::filesystem::path DataDirectory::storeHome(const std::filesystem::path& directory, std::string_view fileName) {
    std::error_code ec;
    const std::filesystem::path file = std::filesystem::canonical(directory / fileName, ec);
    if (!ec) return file.parent_path();
    const std::filesystem::path folder = std::filesystem::canonical(directory, ec);
    return ec ? directory : folder;
}

}  // namespace engine
