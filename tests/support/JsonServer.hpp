#pragma once
// A tiny remote JSON database for tests: a real HTTP server on 127.0.0.1 in its own thread,
// answering GET /<path>.json from a table that tests change while it runs.

#include <httplib.h>

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace test_support {

class JsonServer {
public:
    struct Answer {
        int status = 200;
        std::string body;
    };

    JsonServer() {
        port_ = server_.bind_to_any_port("127.0.0.1");
        server_.Get(R"(/(.*)\.json)", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            ++hits_[req.matches[1]];
            auto it = answers_.find(req.matches[1]);
            if (it == answers_.end()) {
                res.status = 404;
                return;
            }
            res.status = it->second.status;
            res.set_content(it->second.body, "application/json");
        });
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~JsonServer() {
        server_.stop();
        thread_.join();
    }
    JsonServer(const JsonServer&) = delete;
    JsonServer& operator=(const JsonServer&) = delete;

    /// Serves `body` with `status` at `path` (without ".json").
    void set(const std::string& path, std::string body, int status = 200) {
        std::lock_guard lock(mutex_);
        answers_[path] = Answer{status, std::move(body)};
    }
    /// Requests seen for `path`.
    int hits(const std::string& path) const {
        std::lock_guard lock(mutex_);
        auto it = hits_.find(path);
        return it == hits_.end() ? 0 : it->second;
    }
    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::map<std::string, Answer> answers_;
    std::map<std::string, int> hits_;
};

}  // namespace test_support
