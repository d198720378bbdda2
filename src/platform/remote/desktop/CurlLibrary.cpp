#include "platform/remote/desktop/CurlLibrary.hpp"

#include <dlfcn.h>
#include <gnu/libc-version.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/QuotedText.hpp"
#include "platform/core/desktop/SharedLibraryFile.hpp"

namespace engine {

namespace {

struct Opened {
    CurlLibrary library{};
    bool ok = false;
    std::string why;
};

template <typename Function>
bool bind(void* handle, Function& slot, const char* name, std::string& why) {
    slot = reinterpret_cast<Function>(::dlsym(handle, name));
    if (slot == nullptr && why.empty()) why = std::string(CurlLibrary::soname()) + " has no " + name;
    return slot != nullptr;
}

std::string versionText(unsigned int number) {
    return std::to_string(number >> 16) + "." + std::to_string((number >> 8) & 0xff) + "." +
           std::to_string(number & 0xff);
}

/// The folders the loader looks in for a library the executable asks for by soname, in its
/// order: LD_LIBRARY_PATH (ignored for a setuid program, as the loader does), then the
/// system's library folder, where libc itself was found (what /etc/ld.so.cache points into).
std::vector<std::filesystem::path> loaderFolders() {
    std::vector<std::filesystem::path> folders;
    if (const char* path = ::secure_getenv("LD_LIBRARY_PATH"); path != nullptr) {
        std::string_view rest = path;
        while (!rest.empty()) {
            const std::size_t end = rest.find_first_of(":;");
            const std::string_view folder = rest.substr(0, end);
            if (!folder.empty()) folders.emplace_back(std::string(folder));
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        }
    }
    Dl_info libc{};
    if (::dladdr(reinterpret_cast<void*>(&::gnu_get_libc_version), &libc) != 0 && libc.dli_fname != nullptr) {
        const std::filesystem::path system = std::filesystem::path(libc.dli_fname).parent_path();
        folders.push_back(system);
        if (system.string().starts_with("/lib")) folders.push_back("/usr" / system.relative_path());
    }
    for (const char* folder : {"/lib", "/usr/lib"}) folders.emplace_back(folder);
    return folders;
}

/// What is wrong with the file the loader would take for `name`, before it maps it (a file
/// cut short kills the process inside the loader); empty when it looks whole or none is found
/// (dlopen then says why in its own words).
std::string damagedLibrary(const std::string& name) {
    for (const std::filesystem::path& folder : loaderFolders()) {
        const std::filesystem::path file = folder / name;
        std::error_code ec;
        if (!std::filesystem::exists(file, ec)) continue;
        const std::string problem = SharedLibraryFile::problem(file);
        if (problem.empty()) return {};
        return quotedText(file.string()) + (problem.starts_with("a ") ? " is " : " is damaged: ") + problem +
               " (reinstall the package that holds it; dpkg -S " + name + " names it)";
    }
    return {};
}

Opened open() {
    Opened opened;
    const std::string name = CurlLibrary::soname();
    if (std::string damaged = damagedLibrary(name); !damaged.empty()) {
        opened.why = "can't load " + name + ": " + damaged;
        return opened;
    }
    // Every symbol bound now, so a broken library fails here and not in the middle of a read.
    // Never closed: see get().
    void* handle = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* error = ::dlerror();
        opened.why = "can't load " + name + ": " + (error != nullptr ? error : "no reason given");
        return opened;
    }
    CurlLibrary& c = opened.library;
    std::string& why = opened.why;
    bool bound = true;
    const auto need = [&](auto& slot, const char* symbol) { bound = bind(handle, slot, symbol, why) && bound; };
    need(c.global_init, "curl_global_init");
    need(c.version_info, "curl_version_info");
    need(c.easy_init, "curl_easy_init");
    need(c.easy_cleanup, "curl_easy_cleanup");
    need(c.easy_setopt, "curl_easy_setopt");
    need(c.easy_getinfo, "curl_easy_getinfo");
    need(c.easy_strerror, "curl_easy_strerror");
    need(c.multi_init, "curl_multi_init");
    need(c.multi_cleanup, "curl_multi_cleanup");
    need(c.multi_add_handle, "curl_multi_add_handle");
    need(c.multi_remove_handle, "curl_multi_remove_handle");
    need(c.multi_perform, "curl_multi_perform");
    need(c.multi_info_read, "curl_multi_info_read");
    need(c.url, "curl_url");
    need(c.url_cleanup, "curl_url_cleanup");
    need(c.url_set, "curl_url_set");
    need(c.url_get, "curl_url_get");
    need(c.free, "curl_free");
    if (!bound) return opened;
    const curl_version_info_data* info = c.version_info(CURLVERSION_NOW);
    if (info == nullptr || info->version_num < LIBCURL_VERSION_NUM) {
        opened.why = name + " is curl " + (info != nullptr ? versionText(info->version_num) : "of no known release") +
                     ", older than the " + LIBCURL_VERSION + " the game was built with";
        return opened;
    }
    if (c.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        opened.why = name + " could not be initialised";
        return opened;
    }
    opened.ok = true;
    return opened;
}

}  // namespace

const CurlLibrary* CurlLibrary::get(std::string* why) {
    static const Opened opened = open();
    if (!opened.ok && why != nullptr) *why = opened.why;
    return opened.ok ? &opened.library : nullptr;
}

const char* CurlLibrary::soname() { return QUORBEL_CURL_SONAME; }

}  // namespace engine
