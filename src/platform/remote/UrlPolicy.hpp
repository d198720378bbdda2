#pragma once
// Which URLs the remote database may fetch. The base URL comes from settings or the command
// line and redirect targets come from a server, so neither is trusted: https may go anywhere,
// plain http only to this machine (local test servers), and file:// only to a local directory.
// Network URLs are taken apart with curl's own parser, so the host judged here is the host curl
// connects to; file:// URLs are taken apart here, so judging the shipped database (a folder on
// the disk) never loads curl. Any other scheme is refused before either parser sees it.

#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// The schemes a remote read may use.
enum class UrlScheme { Https, Http, File };

class UrlPolicy {
public:
    /// The scheme `url` may be fetched with: https with any host, http with a loopback host
    /// (localhost, 127.0.0.0/8, [::1]), file with no host. Nullopt for anything else,
    /// including URLs curl cannot parse (or any http(s) URL when curl can't be loaded).
    static std::optional<UrlScheme> check(std::string_view url);

    /// The scheme `url` names by its first characters alone, nothing else checked: it tells
    /// whether the URL is for the disk or the network before either is touched. Use `check`
    /// to know whether the URL is accepted.
    static std::optional<UrlScheme> schemeOf(std::string_view url);

    /// Like `check`, but also refuses a query or fragment, since paths are appended to a base.
    static std::optional<UrlScheme> checkBase(std::string_view base);

    /// Why network URLs can be neither judged nor read in this process, in one line naming the
    /// library (curl can't be opened); nullopt when they can. Opens curl to find out.
    static std::optional<std::string> networkUnavailable();

    /// True when a request made with `from` may be redirected to a URL of scheme `to`: the
    /// same scheme or http upgraded to https. file:// never redirects, so a server can't
    /// send a read to the local disk, and https never drops to plain http.
    static bool redirectAllowed(UrlScheme from, UrlScheme to);

    /// True when `url` names a loopback host (localhost, 127.0.0.0/8, [::1]). A read that began
    /// on loopback http (a local test server) may be redirected only to loopback hosts, so a
    /// local server can't send the game out to the network.
    static bool isLoopback(std::string_view url);

    /// The local file a file:// URL accepted by `check` names: percent-decoded, its dot
    /// segments removed; nullopt for anything else, or when a character decodes to a control
    /// character. Desktop only: the browser build fetches its files.
    static std::optional<std::string> localPath(std::string_view url);

    /// True for a database path: non-empty, only [A-Za-z0-9_-/], and no "..".
    static bool isDatabasePath(std::string_view path);

    /// The curl protocol name of `scheme` ("https", "http" or "file").
    static const char* protocolName(UrlScheme scheme);

    /// `url` with a '/' appended when it doesn't end in one; an empty URL stays empty.
    static std::string withTrailingSlash(std::string url);
};

}  // namespace engine
