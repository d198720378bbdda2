#pragma once
// A remote JSON database on loopback that answers each path the way a broken, overloaded or
// malicious server would (see HostileAnswer). Built on the remote tests' LoopbackServer.
//
// Streaming answers stop on their own as soon as the client hangs up, so a test can prove
// that the game dropped a read (openStreams() falls to 0 after the game is gone) and that a
// refused body was not sent in full (bytesSent()). The destructor releases every stream
// still running before the server joins its threads, so stopping never waits on a drip.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>

#include "hostile/HostileAnswer.hpp"

class LoopbackServer;

namespace httplib {
class DataSink;
struct Response;
}  // namespace httplib

namespace hostile {

struct HostileCase;

class HostileServer {
public:
    /// A started server answering "colors" and "app_config" as `row` says (over https with
    /// the run's untrusted certificate when the row asks); nullptr when that can't be made.
    static std::unique_ptr<HostileServer> forCase(const HostileCase& row);

    /// A plain http server on 127.0.0.1.
    HostileServer();
    /// An https server on 127.0.0.1 presenting the PEM certificate and key at these paths.
    HostileServer(const std::string& certFile, const std::string& keyFile);
    /// Ends every stream still being sent, then stops the server and joins its threads.
    ~HostileServer();

    HostileServer(const HostileServer&) = delete;
    HostileServer& operator=(const HostileServer&) = delete;

    /// Answers GET /<path>.json with `answer`; call before start().
    void serve(const std::string& path, const HostileAnswer& answer);
    /// Starts serving; returns once the server accepts connections.
    void start();

    /// "http://127.0.0.1:<port>/" (or https).
    std::string baseUrl() const;
    /// Requests seen for /<path>.json.
    int hits(const std::string& path) const;
    /// Body bytes the streaming answers have handed to the socket so far.
    std::size_t bytesSent() const { return sent_; }
    /// Streaming answers whose connection is still open.
    int openStreams() const { return open_; }
    /// Waits up to `limit` for every streaming answer to end because its client went away;
    /// true when they all did.
    bool waitForHangUps(std::chrono::milliseconds limit) const;

private:
    void stream(const HostileAnswer& answer, httplib::Response& response);
    bool write(httplib::DataSink& sink, const std::string& bytes);
    bool pause(std::chrono::milliseconds length, httplib::DataSink& sink);

    std::unique_ptr<LoopbackServer> server_;
    std::atomic<std::size_t> sent_{0};
    std::atomic<int> open_{0};
    std::mutex mutex_;
    std::condition_variable closing_;
    bool closed_ = false;
};

}  // namespace hostile
