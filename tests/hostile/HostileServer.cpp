/*
 * Maps each configured path to a canned reply, a redirect loop or a stream that misbehaves in a
 * chosen way. serve() registers the routes before start(); a streaming request then enters
 * stream(), which counts it in open_ and gives httplib a provider that sends through write() and,
 * for the slow kinds, waits in pause(). Providers share closed_ with the destructor under mutex_,
 * while open_ and sent_ are atomics that a test can read without the lock.
 */
#include "hostile/HostileServer.hpp"

#include <httplib.h>

#include <algorithm>
#include <thread>

#include "hostile/HostileCase.hpp"
#include "hostile/SelfSignedCertificate.hpp"
#include "platform/remote/LoopbackServer.hpp"

namespace hostile {

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

const char* const kJson = "application/json";

std::string route(const std::string& path) { return "/" + path + ".json"; }

// 64 KiB of a theme list that never closes: what a server stuck in a loop would send.
const std::string& runawayBlock() {
    static const std::string block = [] {
        const std::string theme = R"({"background":"#000000","obstacle":"#000000"},)";
        std::string text;
        while (text.size() + theme.size() <= 64 * 1024) text += theme;
        // One theme is 46 bytes, so 1424 of them fill 65504 bytes and 32 spaces make up the rest;
        // padding keeps the last theme whole.
        text.resize(64 * 1024, ' ');
        return text;
    }();
    return block;
}

}  // namespace

std::unique_ptr<HostileServer> HostileServer::forCase(const HostileCase& row) {
    std::unique_ptr<HostileServer> server;
    if (row.untrustedHttps) {
        const SelfSignedCertificate* certificate = SelfSignedCertificate::forThisRun();
        if (certificate == nullptr) return nullptr;
        server = std::make_unique<HostileServer>(certificate->certFile.string(), certificate->keyFile.string());
    } else {
        server = std::make_unique<HostileServer>();
    }
    server->serve("colors", row.colors);
    server->serve("app_config", row.appConfig);
    server->start();
    return server;
}

HostileServer::HostileServer() : server_(std::make_unique<LoopbackServer>()) {}

HostileServer::HostileServer(const std::string& certFile, const std::string& keyFile)
    : server_(std::make_unique<LoopbackServer>(certFile, keyFile)) {}

HostileServer::~HostileServer() {
    {
        // Setting the flag under the lock means a pause() that has just tested closed_ can't go to
        // sleep and miss the notification.
        std::lock_guard lock(mutex_);
        closed_ = true;
    }
    closing_.notify_all();
    // Members are destroyed in reverse order, which would take mutex_ and closing_ before server_.
    // Resetting here ends the server while its providers can still use both.
    server_.reset();
}

void HostileServer::serve(const std::string& path, const HostileAnswer& answer) {
    switch (answer.kind) {
        case HostileAnswer::Kind::Fixed:
            server_->answer(route(path), answer.status, answer.body);
            return;
        case HostileAnswer::Kind::RedirectLoop:
            // The two routes point at each other, so "colors" goes to "/colors-loop.json" and back
            // for as long as the client follows.
            server_->redirect(route(path), 302, route(path + "-loop"));
            server_->redirect(route(path + "-loop"), 302, route(path));
            return;
        default:
            // The answer is captured by value because the handler runs long after the caller's
            // reference may have died.
            server_->route(route(path), [this, answer](const httplib::Request&, httplib::Response& response) {
                stream(answer, response);
            });
    }
}

void HostileServer::start() { server_->start(); }

std::string HostileServer::baseUrl() const { return server_->baseUrl(); }

int HostileServer::hits(const std::string& path) const { return server_->hits(route(path)); }

// Polls open_ every 10 ms and reads it once more after the deadline. With no stream open it
// returns true at once, even if none was ever requested.
bool HostileServer::waitForHangUps(std::chrono::milliseconds limit) const {
    const auto giveUp = Clock::now() + limit;
    while (open_ > 0 && Clock::now() < giveUp) std::this_thread::sleep_for(10ms);
    return open_ == 0;
}

// Each provider returns false the moment its client is gone or the server is closing, which
// makes httplib drop the connection; the releaser runs whenever the response ends.
void HostileServer::stream(const HostileAnswer& answer, httplib::Response& response) {
    // Counted before the provider is registered, so the matching decrement in `ended` can't come
    // first.
    ++open_;
    auto ended = [this](bool) { --open_; };
    using Kind = HostileAnswer::Kind;
    switch (answer.kind) {
        case Kind::HugeDeclared:
            response.set_content_provider(
                answer.size, kJson,
                [this](std::size_t, std::size_t length, httplib::DataSink& sink) {
                    const std::string& block = runawayBlock();
                    // httplib passes the bytes still owed as `length`; the clamp keeps the last
                    // block from running past the declared size.
                    return write(sink, block.substr(0, std::min(length, block.size())));
                },
                ended);
            return;
        case Kind::HugeChunked:
            response.set_chunked_content_provider(
                kJson,
                [this, size = answer.size](std::size_t offset, httplib::DataSink& sink) {
                    // The size is tested only between whole blocks, so the body is rounded up to a
                    // multiple of 64 KiB: a size of 100000 sends 131072 bytes.
                    if (offset >= size) {
                        sink.done();
                        return true;
                    }
                    return write(sink, runawayBlock());
                },
                ended);
            return;
        case Kind::Truncated:
            // Promises twice the body. The second call finds a nonzero offset and returns false,
            // so the connection drops halfway through the declared length.
            response.set_content_provider(
                answer.body.size() * 2, kJson,
                [this, body = answer.body](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                    return offset == 0 && write(sink, body);
                },
                ended);
            return;
        case Kind::Endless:
            response.set_chunked_content_provider(
                kJson,
                [this](std::size_t offset, httplib::DataSink& sink) {
                    return write(sink, offset == 0 ? "[" : R"({"background":"#000000"},)") && pause(50ms, sink);
                },
                ended);
            return;
        case Kind::Drip:
            // One byte a second against 4096 declared would take over an hour, yet the client
            // keeps receiving data.
            response.set_content_provider(
                4096, kJson,
                [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                    return write(sink, offset == 0 ? "[" : " ") && pause(1s, sink);
                },
                ended);
            return;
        default:
            // No provider was set, so `ended` will not run and the count is taken back here.
            --open_;
            response.status = 500;
    }
}

bool HostileServer::write(httplib::DataSink& sink, const std::string& bytes) {
    {
        std::lock_guard lock(mutex_);
        if (closed_) return false;
    }
    // The lock is already released: a send blocked on a slow client must not keep the destructor
    // or other streams waiting for mutex_.
    if (!sink.write(bytes.data(), bytes.size())) return false;
    sent_ += bytes.size();
    return true;
}

// Waits `length`, looking every 20 ms whether the client is still there, so a stream ends
// soon after its client hangs up rather than at its next byte.
bool HostileServer::pause(std::chrono::milliseconds length, httplib::DataSink& sink) {
    const auto until = Clock::now() + length;
    std::unique_lock lock(mutex_);
    while (!closed_) {
        // A 50 ms pause wakes after about 20, 40 and 50 ms; the last slice is cut to end on time.
        const auto wake = std::min(until, Clock::now() + 20ms);
        if (closing_.wait_until(lock, wake, [this] { return closed_; })) return false;
        if (Clock::now() >= until) return true;
        // The socket check runs unlocked so it can't hold up closing; the loop condition then
        // tests closed_ again, since it may have changed meanwhile.
        lock.unlock();
        const bool alive = sink.is_writable();
        lock.lock();
        if (!alive) return false;
    }
    return false;
}

}  // namespace hostile
