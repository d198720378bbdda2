/*
 * Runs an httplib server on a loopback port for tests. Construction binds the port, route() and
 * its two wrappers register GET handlers, and start() begins accepting on a separate thread. Each
 * request is counted under a mutex on a server thread before its handler runs, and the test thread
 * reads the counts through hits().
 */
#include "LoopbackServer.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>

LoopbackServer::LoopbackServer() : server_(std::make_unique<httplib::Server>()) { bind(); }

LoopbackServer::LoopbackServer(const std::string& certFile, const std::string& keyFile)
    : server_(std::make_unique<httplib::SSLServer>(certFile.c_str(), keyFile.c_str())), https_(true) {
    if (!server_->is_valid()) throw std::runtime_error("https server rejected its certificate or key");
    bind();
}

void LoopbackServer::bind() {
    // An idle kept-alive connection can hold a server worker until this time-out, so one second
    // keeps the join in the destructor short.
    server_->set_keep_alive_timeout(1);
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("could not bind a loopback port");
}

LoopbackServer::~LoopbackServer() {
    server_->stop();
    // The thread is not joinable when start() was never called, for example when a test fails
    // during set-up.
    if (thread_.joinable()) thread_.join();
}

void LoopbackServer::route(const std::string& path, httplib::Server::Handler handler) {
    server_->Get(path, [this, path, handler = std::move(handler)](const httplib::Request& request,
                                                                  httplib::Response& response) {
        {
            // The lock covers only the count. Holding it while the handler runs would let one
            // blocked handler stall hits() and every other counted request.
            std::lock_guard lock(mutex_);
            ++hits_[path];
        }
        handler(request, response);
    });
}

void LoopbackServer::answer(const std::string& path, int status, const std::string& body) {
    route(path, [status, body](const httplib::Request&, httplib::Response& response) {
        response.status = status;
        response.set_content(body, "application/json");
    });
}

void LoopbackServer::redirect(const std::string& path, int status, const std::string& location) {
    route(path, [status, location](const httplib::Request&, httplib::Response& response) {
        response.status = status;
        response.set_header("Location", location);
    });
}

void LoopbackServer::start() {
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() is a no-op until the accept loop runs, so don't hand the server out before that.
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

std::string LoopbackServer::baseUrl() const {
    return std::string(https_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + "/";
}

int LoopbackServer::hits(const std::string& path) const {
    std::lock_guard lock(mutex_);
    const auto found = hits_.find(path);
    // A path that was never requested has no map entry and reads as 0; the look-up adds none.
    return found == hits_.end() ? 0 : found->second;
}
