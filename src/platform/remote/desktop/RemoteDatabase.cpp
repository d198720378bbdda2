// Remote JSON database client: file:// folders are read straight from the disk, the network
// through libcurl's multi interface.
//
// Design:
// - A file:// read is queued by read() and done by the next poll(), as a transfer would be:
//   the file is opened without blocking (a FIFO or a device would hold the frame loop in open()
//   or read()), must be a regular file no bigger than the body cap, and its body is judged as
//   a network body is. curl is never asked for it, so the shipped game, whose database is a
//   folder of its content, never loads curl or TLS (CurlLibrary opens them on first network use).
// - One multi handle per client and one easy handle per read. poll() runs curl_multi_perform,
//   which only does work that is ready (sockets are non-blocking, the threaded resolver keeps
//   DNS off this thread), then drains curl_multi_info_read. Nothing ever waits in
//   curl_multi_poll: the frame loop is the event loop.
// - Every result goes out through the MainThreadQueue, immediate failures included, so callers
//   have one path to handle and `done` never runs re-entrantly inside read().
// - Redirects are followed here, not by curl: curl resolves the Location (CURLINFO_REDIRECT_URL)
//   and UrlPolicy checks it before anything is requested, so a server can't bounce a read to
//   plain http on another host or onto the local disk. Each hop is held to its own scheme with
//   CURLOPT_PROTOCOLS_STR, and the transfer time-out is one deadline shared by all hops.
//   Nothing a server says can make curl read a file: file:// is never among the protocols.
// - The body cap is enforced twice: CURLOPT_MAXFILESIZE refuses a declared length over it
//   before the body starts, and the write callback aborts the moment an undeclared (chunked)
//   body goes over, so nothing bigger than the cap is ever buffered.
// - TLS peers and host names are always verified; settings only pick which CAs are trusted.
// - Error texts are short and never include a URL, since a base URL may carry credentials.
// - curl is opened and globally initialised once per process, at the first network read or
//   readiness check of a network base URL, and never closed (CurlLibrary); the multi handle
//   waits for the same moment.

#include "platform/remote/RemoteDatabase.hpp"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/core/FileText.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/MainThreadQueue.hpp"
#include "platform/remote/desktop/CurlLibrary.hpp"
#include "platform/remote/JsonBody.hpp"
#include "platform/remote/UrlPolicy.hpp"

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

bool curlSupportsHttps(const CurlLibrary& curl) {
    const curl_version_info_data* info = curl.version_info(CURLVERSION_NOW);
    if (info == nullptr || (info->features & CURL_VERSION_SSL) == 0) return false;
    for (const char* const* protocol = info->protocols; protocol && *protocol; ++protocol) {
        if (std::string_view(*protocol) == "https") return true;
    }
    return false;
}

struct EasyDeleter {
    const CurlLibrary* curl;
    void operator()(CURL* easy) const { curl->easy_cleanup(easy); }
};
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;

// One read, across all of its redirect hops.
struct Transfer {
    EasyHandle easy{nullptr, EasyDeleter{nullptr}};
    RemoteDatabase::ReadDone done;
    UrlScheme scheme = UrlScheme::Https;
    /// Begun on loopback http: every redirect must stay on this machine too.
    bool loopbackOnly = false;
    int redirectsLeft = 0;
    Clock::time_point deadline;
    std::size_t maxBody = 0;
    std::string body;
    bool overCap = false;
};

// A file:// read waiting for the next poll().
struct FileRead {
    std::string path;
    RemoteDatabase::ReadDone done;
};

/// The file at `path`, judged as a network body is, with the remote's own words for what
/// stops it being read.
ReadResult readLocalFile(const std::string& path, std::size_t maxBody) {
    FileText read = readFileText(path, maxBody);
    switch (read.problem) {
        case FileText::Problem::None: return JsonBody::judge(std::move(read.text));
        case FileText::Problem::Missing: return ReadResult::failure("no such file");
        case FileText::Problem::NotRegular: return ReadResult::failure("not a regular file");
        case FileText::Problem::TooLarge: return ReadResult::failure("body over size limit");
        case FileText::Problem::Unreadable: break;
    }
    return ReadResult::failure("file not readable");
}

std::size_t writeBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    if (bytes > transfer->maxBody - transfer->body.size()) {
        transfer->overCap = true;
        return 0;  // anything but `bytes` makes curl abort with CURLE_WRITE_ERROR
    }
    transfer->body.append(data, bytes);
    return bytes;
}

bool isRedirectStatus(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

std::string describe(const CurlLibrary& curl, CURLcode code, bool overCap) {
    if (overCap || code == CURLE_FILESIZE_EXCEEDED) return "body over size limit";
    switch (code) {
        case CURLE_OPERATION_TIMEDOUT: return "timed out";
        case CURLE_PEER_FAILED_VERIFICATION: return "TLS certificate not trusted";
        case CURLE_SSL_CACERT_BADFILE: return "TLS CA file unusable";
        case CURLE_COULDNT_RESOLVE_HOST: return "could not resolve host";
        case CURLE_COULDNT_CONNECT: return "could not connect";
        case CURLE_UNSUPPORTED_PROTOCOL: return "protocol not allowed";
        default: return std::string("transfer failed: ") + curl.easy_strerror(code);
    }
}

long millisecondsLeft(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return static_cast<long>(left.count());
}

}  // namespace

struct RemoteDatabase::Impl {
    Impl(MainThreadQueue& queue, Log& log, RemoteSettings settings);
    ~Impl();

    DependencyStatus decideStatus(std::string_view url);
    /// Opens curl and makes the multi handle on first use; false (said once in the log) when
    /// curl can't be used.
    bool curlReady();
    void post(ReadDone done, ReadResult result);
    void begin(std::string url, UrlScheme scheme, ReadDone done);
    EasyHandle makeEasy(Transfer& transfer) const;
    std::optional<std::string> startHop(Transfer& transfer, const std::string& url);
    void finish(CURL* easy, CURLcode code);
    std::optional<std::string> redirectTarget(Transfer& transfer) const;
    std::optional<std::string> followRedirect(Transfer& transfer, const std::string& target);
    ReadResult outcome(Transfer& transfer, CURLcode code) const;
    void readFiles();
    void pollTransfers();
    void failAll(const std::string& why);

    MainThreadQueue& queue;
    Log& log;
    RemoteSettings settings;
    const CurlLibrary* curl = nullptr;
    CURLM* multi = nullptr;
    bool curlTried = false;
    std::unordered_map<CURL*, std::unique_ptr<Transfer>> transfers;
    std::vector<FileRead> fileReads;
};

RemoteDatabase::Impl::Impl(MainThreadQueue& queue_, Log& log_, RemoteSettings settings_)
    : queue(queue_), log(log_), settings(settings_.sanitised(log_)) {}

bool RemoteDatabase::Impl::curlReady() {
    if (!curlTried) {
        curlTried = true;
        std::string why;
        curl = CurlLibrary::get(&why);
        if (curl != nullptr) multi = curl->multi_init();
        if (curl != nullptr && multi == nullptr) why = "curl could not make a transfer handle";
        // Information: what the player is told of is the readiness it leads to (the game's
        // one error line); this names the library for whoever looks into it.
        if (multi == nullptr) log.info("remote database: " + why + "; network reads will fail");
    }
    return multi != nullptr;
}

RemoteDatabase::Impl::~Impl() {
    if (multi == nullptr) return;
    for (auto& [easy, transfer] : transfers) curl->multi_remove_handle(multi, easy);
    transfers.clear();
    curl->multi_cleanup(multi);
}

// What reads will need is known by the database's scheme: a folder needs only the disk, the
// network needs curl with TLS. A game on its shipped folder so never loads curl.
DependencyStatus RemoteDatabase::Impl::decideStatus(std::string_view url) {
    if (settings.forcedStatus) return *settings.forcedStatus;
    const std::optional<UrlScheme> scheme = UrlPolicy::schemeOf(url);
    if (!scheme || *scheme == UrlScheme::File) return DependencyStatus::Available;
    if (!curlReady()) return DependencyStatus::UnavailableOther;
    if (!curlSupportsHttps(*curl)) return DependencyStatus::UnavailableMissingDependency;
    return DependencyStatus::Available;
}

void RemoteDatabase::Impl::post(ReadDone done, ReadResult result) {
    queue.post([done = std::move(done), result = std::move(result)] { done(result); });
}

void RemoteDatabase::Impl::begin(std::string url, UrlScheme scheme, ReadDone done) {
    auto transfer = std::make_unique<Transfer>();
    transfer->scheme = scheme;
    transfer->loopbackOnly = scheme == UrlScheme::Http;
    transfer->redirectsLeft = settings.maxRedirects;
    transfer->deadline = Clock::now() + settings.transferTimeout;
    transfer->maxBody = settings.maxBodyBytes;
    transfer->easy = makeEasy(*transfer);
    if (!transfer->easy) return post(std::move(done), ReadResult::failure("request setup failed"));
    if (std::optional<std::string> error = startHop(*transfer, url)) {
        return post(std::move(done), ReadResult::failure(std::move(*error)));
    }
    transfer->done = std::move(done);
    CURL* easy = transfer->easy.get();
    transfers.emplace(easy, std::move(transfer));
}

// Options that hold for every hop of a read. `transfer` must not move while curl runs, which
// the unique_ptr in `transfers` guarantees.
EasyHandle RemoteDatabase::Impl::makeEasy(Transfer& transfer) const {
    EasyHandle easy(curl->easy_init(), EasyDeleter{curl});
    if (!easy) return easy;
    CURL* e = easy.get();
    const auto set = curl->easy_setopt;
    const curl_write_callback write = writeBody;
    bool ok = set(e, CURLOPT_NOSIGNAL, 1L) == CURLE_OK && set(e, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK &&
              set(e, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK && set(e, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK &&
              set(e, CURLOPT_HTTPGET, 1L) == CURLE_OK &&
              set(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(transfer.maxBody)) == CURLE_OK &&
              set(e, CURLOPT_WRITEFUNCTION, write) == CURLE_OK && set(e, CURLOPT_WRITEDATA, &transfer) == CURLE_OK &&
              set(e, CURLOPT_USERAGENT, "quorbel") == CURLE_OK;
    if (ok && !settings.caFile.empty()) {
        // Trust exactly this file, not the system directory as well.
        ok = set(e, CURLOPT_CAINFO, settings.caFile.c_str()) == CURLE_OK &&
             set(e, CURLOPT_CAPATH, static_cast<const char*>(nullptr)) == CURLE_OK;
    }
    if (!ok) easy.reset();
    return easy;
}

// Points the easy handle at `url` (already accepted for transfer.scheme) and hands it to the
// multi handle. Returns the failure text, or nullopt once the hop is under way.
std::optional<std::string> RemoteDatabase::Impl::startHop(Transfer& transfer, const std::string& url) {
    const long msLeft = millisecondsLeft(transfer.deadline);
    if (msLeft <= 0) return "timed out";
    const long connectMs = std::min(static_cast<long>(settings.connectTimeout.count()), msLeft);
    const char* protocol = UrlPolicy::protocolName(transfer.scheme);
    CURL* e = transfer.easy.get();
    const auto set = curl->easy_setopt;
    transfer.body.clear();
    transfer.overCap = false;
    const bool ok = set(e, CURLOPT_URL, url.c_str()) == CURLE_OK && set(e, CURLOPT_PROTOCOLS_STR, protocol) == CURLE_OK &&
                    set(e, CURLOPT_REDIR_PROTOCOLS_STR, protocol) == CURLE_OK &&
                    set(e, CURLOPT_TIMEOUT_MS, msLeft) == CURLE_OK && set(e, CURLOPT_CONNECTTIMEOUT_MS, connectMs) == CURLE_OK;
    if (!ok || curl->multi_add_handle(multi, e) != CURLM_OK) return "request setup failed";
    return std::nullopt;
}

void RemoteDatabase::Impl::finish(CURL* easy, CURLcode code) {
    curl->multi_remove_handle(multi, easy);
    auto node = transfers.extract(easy);
    assert(!node.empty() && "curl finished a transfer this client doesn't own");
    if (node.empty()) return;
    std::unique_ptr<Transfer> transfer = std::move(node.mapped());
    if (code == CURLE_OK) {
        if (std::optional<std::string> target = redirectTarget(*transfer)) {
            std::optional<std::string> error = followRedirect(*transfer, *target);
            if (!error) {
                transfers.emplace(easy, std::move(transfer));
                return;
            }
            return post(std::move(transfer->done), ReadResult::failure(std::move(*error)));
        }
    }
    ReadResult result = outcome(*transfer, code);
    post(std::move(transfer->done), std::move(result));
}

// The absolute URL a 3xx answer points at (curl resolves relative locations), if any.
std::optional<std::string> RemoteDatabase::Impl::redirectTarget(Transfer& transfer) const {
    long status = 0;
    curl->easy_getinfo(transfer.easy.get(), CURLINFO_RESPONSE_CODE, &status);
    if (!isRedirectStatus(status)) return std::nullopt;
    char* location = nullptr;
    curl->easy_getinfo(transfer.easy.get(), CURLINFO_REDIRECT_URL, &location);
    if (location == nullptr) return std::nullopt;
    return std::string(location);
}

std::optional<std::string> RemoteDatabase::Impl::followRedirect(Transfer& transfer, const std::string& target) {
    if (transfer.redirectsLeft <= 0) return "too many redirects";
    const std::optional<UrlScheme> scheme = UrlPolicy::check(target);
    if (!scheme || !UrlPolicy::redirectAllowed(transfer.scheme, *scheme)) return "redirect target not accepted";
    if (transfer.loopbackOnly && !UrlPolicy::isLoopback(target)) return "redirect target not accepted";
    --transfer.redirectsLeft;
    transfer.scheme = *scheme;
    return startHop(transfer, target);
}

ReadResult RemoteDatabase::Impl::outcome(Transfer& transfer, CURLcode code) const {
    if (code != CURLE_OK) return ReadResult::failure(describe(*curl, code, transfer.overCap));
    long status = 0;
    curl->easy_getinfo(transfer.easy.get(), CURLINFO_RESPONSE_CODE, &status);
    if (status < 200 || status > 299) return ReadResult::failure("HTTP status " + std::to_string(status));
    return JsonBody::judge(std::move(transfer.body));
}

// Every file read queued since the last poll, in the order asked for.
void RemoteDatabase::Impl::readFiles() {
    std::vector<FileRead> due;
    due.swap(fileReads);
    for (FileRead& file : due) post(std::move(file.done), readLocalFile(file.path, settings.maxBodyBytes));
}

void RemoteDatabase::Impl::pollTransfers() {
    int running = 0;
    if (curl->multi_perform(multi, &running) != CURLM_OK) return failAll("curl multi handle failed");
    int queued = 0;
    while (CURLMsg* message = curl->multi_info_read(multi, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        CURL* easy = message->easy_handle;
        const CURLcode code = message->data.result;
        finish(easy, code);
    }
}

void RemoteDatabase::Impl::failAll(const std::string& why) {
    log.error("remote database: " + why);
    for (auto& [easy, transfer] : transfers) {
        curl->multi_remove_handle(multi, easy);
        post(std::move(transfer->done), ReadResult::failure(why));
    }
    transfers.clear();
}

RemoteDatabase::RemoteDatabase(MainThreadQueue& queue, Log& log, RemoteSettings settings)
    : queue_(queue), log_(log), impl_(std::make_unique<Impl>(queue, log, std::move(settings))) {}

RemoteDatabase::~RemoteDatabase() = default;

DependencyStatus RemoteDatabase::readiness(std::string_view url) { return impl_->decideStatus(url); }

const std::string& RemoteDatabase::appOptionsUrl() const { return impl_->settings.appOptionsUrl; }

// A folder needs only the disk; the network needs curl.
std::optional<std::string> RemoteDatabase::clientUnavailable(std::string_view url) {
    const std::optional<UrlScheme> named = UrlPolicy::schemeOf(url);
    if (named && *named != UrlScheme::File && !impl_->curlReady()) return "curl unavailable";
    return std::nullopt;
}

void RemoteDatabase::start(std::string url, UrlScheme scheme, ReadDone done) {
    Impl& d = *impl_;
    if (scheme != UrlScheme::File) return d.begin(std::move(url), scheme, std::move(done));
    std::optional<std::string> file = UrlPolicy::localPath(url);
    if (!file) return d.post(std::move(done), ReadResult::failure("URL not accepted"));
    d.fileReads.push_back(FileRead{std::move(*file), std::move(done)});
}

void RemoteDatabase::poll() {
    Impl& d = *impl_;
    if (!d.fileReads.empty()) d.readFiles();
    if (!d.transfers.empty()) d.pollTransfers();
}

std::size_t RemoteDatabase::inFlight() const { return impl_->transfers.size() + impl_->fileReads.size(); }

}  // namespace engine
