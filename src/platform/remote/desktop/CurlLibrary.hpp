#pragma once
// libcurl, opened at run time by the network reads and nothing else. curl brings in TLS,
// Kerberos, LDAP, SSH and HTTP/2 libraries (some 30 shared objects and several MiB), which the
// shipped game never needs: its database is a folder read straight from the disk. So the
// executable does not link curl; the first http(s) read or URL check opens it here.
//
// It is opened by its soname (the one the build compiled against, QUORBEL_CURL_SONAME), so the
// system's loader finds it exactly where it would have found a linked curl, and nothing outside
// the system's library path can stand in for it. The soname fixes the ABI; the library must
// also be at least the release whose headers the build used, since options such as
// CURLOPT_PROTOCOLS_STR are newer than the soname.
//
// Desktop only: the browser build reads through fetch().

#include <curl/curl.h>

#include <string>

namespace engine {

struct CurlLibrary {
    decltype(&::curl_global_init) global_init;
    decltype(&::curl_version_info) version_info;
    decltype(&::curl_easy_init) easy_init;
    decltype(&::curl_easy_cleanup) easy_cleanup;
    decltype(&::curl_easy_setopt) easy_setopt;
    decltype(&::curl_easy_getinfo) easy_getinfo;
    decltype(&::curl_easy_strerror) easy_strerror;
    decltype(&::curl_multi_init) multi_init;
    decltype(&::curl_multi_cleanup) multi_cleanup;
    decltype(&::curl_multi_add_handle) multi_add_handle;
    decltype(&::curl_multi_remove_handle) multi_remove_handle;
    decltype(&::curl_multi_perform) multi_perform;
    decltype(&::curl_multi_info_read) multi_info_read;
    decltype(&::curl_url) url;
    decltype(&::curl_url_cleanup) url_cleanup;
    decltype(&::curl_url_set) url_set;
    decltype(&::curl_url_get) url_get;
    decltype(&::curl_free) free;

    /// The process's libcurl, opened and globally initialised on the first call and kept for
    /// the rest of the process (curl and its TLS library may have other users that outlive any
    /// client, and OpenSSL's exit handlers live in it). Nullptr when it can't be had; `why` (when
    /// given) then gets one line saying why, naming the library.
    static const CurlLibrary* get(std::string* why = nullptr);

    /// The file name libcurl is opened by, e.g. "libcurl.so.4".
    static const char* soname();
};

}  // namespace engine
