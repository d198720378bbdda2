#pragma once
// A real HTTP(S) server on 127.0.0.1 for the remote database tests, running in its own
// thread. The port is picked by the kernel when the server is made, so handlers can build
// absolute URLs to themselves; routes are added before start().

#include <httplib.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class LoopbackServer {
public:
    /// A plain http server bound to 127.0.0.1.
    LoopbackServer();
    /// An https server presenting the PEM certificate and key at these paths.
    LoopbackServer(const std::string& certFile, const std::string& keyFile);
    /// Stops serving and joins the thread; handlers still blocked must be released first.
    ~LoopbackServer();

    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    /// Serves GET `path` with `handler`, counting each request before the handler runs.
    void route(const std::string& path, httplib::Server::Handler handler);
    /// Serves GET `path` with a fixed status and body.
    void answer(const std::string& path, int status, const std::string& body);
    /// Serves GET `path` with a redirect to `location`.
    void redirect(const std::string& path, int status, const std::string& location);
    /// Starts serving; returns once the accept loop runs.
    void start();

    /// The bound port.
    int port() const { return port_; }
    /// "http://127.0.0.1:<port>/" (or https).
    std::string baseUrl() const;
    /// Requests seen for `path` so far.
    int hits(const std::string& path) const;

private:
    void bind();

    std::unique_ptr<httplib::Server> server_;
    bool https_ = false;
    int port_ = -1;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::map<std::string, int> hits_;
};
