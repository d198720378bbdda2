#include "platform/remote/desktop/CurlLibrary.hpp"

#include <dlfcn.h>

#include <string>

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

Opened open() {
    Opened opened;
    const std::string name = CurlLibrary::soname();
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
