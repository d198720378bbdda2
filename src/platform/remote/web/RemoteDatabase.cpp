// Remote JSON database client in a web browser, on fetch().
//
// The same rules as the desktop client: UrlPolicy judges the base and every URL a read ends
// at, the body is cut off the moment it passes the cap, the connection (up to the answer's
// headers) and the whole read each have their time-out, and every result goes out through
// the MainThreadQueue, never inside read().
//
// fetch() runs outside the frame: its promise settles into a JavaScript table, and poll()
// takes finished reads from there each frame, so no JavaScript callback ever calls into the
// game. The browser follows redirects itself and does not show the hops (a page may not see
// a Location header), so the URL the answer came from is judged against the read's scheme;
// "too many redirects" is the browser's own limit. file:// bases read the page's packaged
// files, which is what a file:// database is on the desktop too.

#include "platform/remote/RemoteDatabase.hpp"

#include <emscripten/emscripten.h>

#include <cassert>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <unordered_map>

#include "platform/core/Log.hpp"
#include "platform/core/MainThreadQueue.hpp"
#include "platform/remote/JsonBody.hpp"
#include "platform/remote/UrlPolicy.hpp"

namespace engine {

namespace {

// Starts read `id`. Its outcome lands in Module.remoteReads: {status, body, error, url}.
EM_JS(void, web_fetch_start, (int id, const char* urlText, double maxBytes, double connectMs, double totalMs), {
    var reads = Module.remoteReads = Module.remoteReads || {table: new Map(), done: []};
    var url = UTF8ToString(urlText);
    var abort = new AbortController();
    var state = {id: id, abort: abort, result: null, why: ""};
    reads.table.set(id, state);
    var finish = function (result) {
        if (state.result) return;
        state.result = result;
        clearTimeout(state.connectTimer);
        clearTimeout(state.totalTimer);
        reads.done.push(id);
    };
    var fail = function (why) {
        state.why = why;
        abort.abort();
        finish({error: why});
    };
    state.connectTimer = setTimeout(function () { fail("timed out"); }, connectMs);
    state.totalTimer = setTimeout(function () { fail("timed out"); }, totalMs);
    fetch(url, {signal: abort.signal, redirect: "follow", credentials: "omit", cache: "no-cache"})
        .then(function (response) {
            clearTimeout(state.connectTimer);
            var declared = Number(response.headers.get("content-length"));
            if (declared > maxBytes) return fail("body over size limit");
            var chunks = [];
            var size = 0;
            var reader = response.body.getReader();
            var pump = function () {
                return reader.read().then(function (part) {
                    if (state.result) return;
                    if (part.done) {
                        var body = new Uint8Array(size);
                        var at = 0;
                        chunks.forEach(function (c) { body.set(c, at); at += c.length; });
                        return finish({status: response.status, body: body, url: response.url || url});
                    }
                    size += part.value.length;
                    if (size > maxBytes) return fail("body over size limit");
                    chunks.push(part.value);
                    return pump();
                });
            };
            return pump();
        })
        .catch(function () { finish({error: state.why || "could not connect"}); });
});

// The next finished read's id, or -1.
EM_JS(int, web_fetch_next_done, (), {
    var reads = Module.remoteReads;
    return reads && reads.done.length ? reads.done.shift() : -1;
});

// Describes finished read `id` in malloc'ed text "status\nerror\nurl" and its body's length.
EM_JS(char*, web_fetch_outcome, (int id, int* bodyLength), {
    var r = Module.remoteReads.table.get(id).result;
    HEAP32[bodyLength >> 2] = r.body ? r.body.length : 0;
    var text = (r.status || 0) + "\n" + (r.error || "") + "\n" + (r.url || "");
    var size = lengthBytesUTF8(text) + 1;
    var out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});

// Copies read `id`'s body to `out` and forgets the read.
EM_JS(void, web_fetch_take_body, (int id, char* out), {
    var reads = Module.remoteReads;
    var r = reads.table.get(id).result;
    if (r.body) HEAPU8.set(r.body, out);
    reads.table.delete(id);
});

// Stops read `id`; its outcome is never collected.
EM_JS(void, web_fetch_cancel, (int id), {
    var reads = Module.remoteReads;
    var state = reads && reads.table.get(id);
    if (!state) return;
    clearTimeout(state.connectTimer);
    clearTimeout(state.totalTimer);
    state.result = state.result || {error: "cancelled"};
    state.abort.abort();
    reads.table.delete(id);
    reads.done = reads.done.filter(function (d) { return d !== id; });
});

struct Outcome {
    long status = 0;
    std::string error;
    std::string url;
    std::string body;
};

Outcome collect(int id) {
    int bodyLength = 0;
    char* text = web_fetch_outcome(id, &bodyLength);
    const std::string all(text);
    free(text);  // allocated by the JavaScript side with malloc
    Outcome outcome;
    const std::size_t first = all.find('\n');
    const std::size_t second = all.find('\n', first + 1);
    outcome.status = std::strtol(all.substr(0, first).c_str(), nullptr, 10);
    outcome.error = all.substr(first + 1, second - first - 1);
    outcome.url = all.substr(second + 1);
    outcome.body.resize(static_cast<std::size_t>(bodyLength));
    web_fetch_take_body(id, outcome.body.data());
    return outcome;
}

// The path a file:// URL names on the page's own file system.
std::string localPath(const std::string& url) { return url.substr(std::string_view("file://").size()); }

}  // namespace

struct RemoteDatabase::Impl {
    struct Transfer {
        ReadDone done;
        UrlScheme scheme = UrlScheme::Https;
    };

    Impl(MainThreadQueue& queue_, Log& log_, RemoteSettings settings_)
        : queue(queue_), log(log_), settings(settings_.sanitised(log_)) {}
    ~Impl() {
        for (auto& [id, transfer] : transfers) web_fetch_cancel(id);
    }

    void post(ReadDone done, ReadResult result) {
        queue.post([done = std::move(done), result = std::move(result)] { done(result); });
    }
    void readFile(const std::string& url, ReadDone done);
    ReadResult outcome(const Transfer& transfer, Outcome answer) const;

    MainThreadQueue& queue;
    Log& log;
    RemoteSettings settings;
    int nextId = 0;
    std::unordered_map<int, Transfer> transfers;
};

void RemoteDatabase::Impl::readFile(const std::string& url, ReadDone done) {
    std::ifstream in(localPath(url), std::ios::binary);
    if (!in) return post(std::move(done), ReadResult::failure("could not read the file"));
    std::string body;
    char chunk[16384];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        if (static_cast<std::size_t>(in.gcount()) > settings.maxBodyBytes - body.size()) {
            return post(std::move(done), ReadResult::failure("body over size limit"));
        }
        body.append(chunk, static_cast<std::size_t>(in.gcount()));
    }
    post(std::move(done), JsonBody::judge(std::move(body)));
}

ReadResult RemoteDatabase::Impl::outcome(const Transfer& transfer, Outcome answer) const {
    if (!answer.error.empty()) return ReadResult::failure(answer.error);
    // Where the browser's redirects ended must be a place this read could have been sent.
    const std::optional<UrlScheme> landed = UrlPolicy::check(answer.url);
    if (!landed || !UrlPolicy::redirectAllowed(transfer.scheme, *landed)) {
        return ReadResult::failure("redirect target not accepted");
    }
    if (answer.status < 200 || answer.status > 299) return ReadResult::failure("HTTP status " + std::to_string(answer.status));
    return JsonBody::judge(std::move(answer.body));
}

RemoteDatabase::RemoteDatabase(MainThreadQueue& queue, Log& log, RemoteSettings settings)
    : queue_(queue), log_(log), impl_(std::make_unique<Impl>(queue, log, std::move(settings))) {}

RemoteDatabase::~RemoteDatabase() = default;

// fetch() and TLS are the browser's: always there.
DependencyStatus RemoteDatabase::readiness(std::string_view /*url*/) {
    return impl_->settings.forcedStatus.value_or(DependencyStatus::Available);
}

const std::string& RemoteDatabase::appOptionsUrl() const { return impl_->settings.appOptionsUrl; }

std::optional<std::string> RemoteDatabase::clientUnavailable(std::string_view /*url*/) { return std::nullopt; }

void RemoteDatabase::start(std::string url, UrlScheme scheme, ReadDone done) {
    Impl& d = *impl_;
    if (scheme == UrlScheme::File) return d.readFile(url, std::move(done));
    const int id = d.nextId++;
    d.transfers.emplace(id, Impl::Transfer{std::move(done), scheme});
    web_fetch_start(id, url.c_str(), static_cast<double>(d.settings.maxBodyBytes),
                    static_cast<double>(d.settings.connectTimeout.count()),
                    static_cast<double>(d.settings.transferTimeout.count()));
}

void RemoteDatabase::poll() {
    Impl& d = *impl_;
    if (d.transfers.empty()) return;
    for (int id = web_fetch_next_done(); id >= 0; id = web_fetch_next_done()) {
        auto node = d.transfers.extract(id);
        if (node.empty()) continue;
        Outcome answer = collect(id);
        d.post(std::move(node.mapped().done), d.outcome(node.mapped(), std::move(answer)));
    }
}

std::size_t RemoteDatabase::inFlight() const { return impl_->transfers.size(); }

}  // namespace engine
