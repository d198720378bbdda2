// The client against a real http server on loopback: values, "no value", server errors,
// size limits, a server that never answers, redirects, and how completions are delivered.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <chrono>
#include <string>
#include <thread>

#include "FrameLoop.hpp"
#include "Gate.hpp"
#include "LoopbackServer.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/MainThreadQueue.hpp"
#include "platform/remote/RemoteDatabase.hpp"

using engine::ReadResult;
using engine::RemoteDatabase;
using engine::RemoteSettings;

namespace {

// Runs RemoteDatabase against a LoopbackServer in the same process and checks the results, the
// request counts and the moment a completion runs. The fixture registers its routes, starts the
// server and makes clients that share one queue and log; its read() runs frames until the
// completion has arrived. Handlers run outside the test's thread, so the state they share with it
// is atomic or guarded by the gate's mutex. Each test has a fresh fixture and server, so hit
// counts start at zero.
constexpr std::size_t kBodyCap = 64;
// 100 MiB, which is 1600 chunks of 64 KiB if nothing stops the stream.
constexpr std::size_t kStreamTotal = std::size_t{100} << 20;

// The name is used twice, as the test case name and in the route, as in /away-Ftp.json, so it must
// be unique and contain only characters that suit both.
struct RejectedRedirect {
    const char* name;
    const char* location;
};

// Redirects a server may answer with that must never be requested.
const RejectedRedirect kRejectedRedirects[] = {
    {"PlainHttpElsewhere", "http://example.invalid/colors.json"},
    {"LocalFile", "file:///etc/passwd"},
    {"Ftp", "ftp://127.0.0.1/colors.json"},
    {"PrivateNetwork", "http://10.0.0.1/colors.json"},
    {"SchemeRelativeElsewhere", "//example.invalid/colors.json"},
    // Begun on loopback http, a read stays on this machine even where https would be trusted.
    {"HttpsElsewhere", "https://example.invalid/colors.json"},
};

class RemoteHttpTest : public ::testing::Test {
protected:
    void SetUp() override {
        log_.setSink({});
        server_.answer("/value.json", 200, "{\"sky\": [0.1, 0.2, 0.3],\n \"name\": \"dusk\"}\n");
        // Two quotes and 62 letters make 64 bytes, exactly the cap. The next route has 63 letters
        // and is one byte over.
        server_.answer("/at-cap.json", 200, "\"" + std::string(kBodyCap - 2, 'a') + "\"");
        server_.answer("/over-cap.json", 200, "\"" + std::string(kBodyCap - 1, 'a') + "\"");
        server_.route("/stream.json", [this](const httplib::Request&, httplib::Response& response) {
            streamForever(response);
        });
        server_.route("/hang.json", [this](const httplib::Request&, httplib::Response& response) {
            // Holds the handler until the gate opens or its one-minute limit passes, far longer
            // than the 500 ms time-out a test sets for this route.
            gate_.wait();
            response.set_content("1", "application/json");
        });
        server_.redirect("/moved.json", 302, "/value.json");
        // baseUrl() already works here because the port is bound when the server is constructed,
        // not in start().
        server_.redirect("/moved-absolute.json", 301, server_.baseUrl() + "value.json");
        server_.redirect("/loop.json", 307, "/loop.json");
        for (const RejectedRedirect& r : kRejectedRedirects) {
            server_.redirect(std::string("/away-") + r.name + ".json", 302, r.location);
        }
        // Comes last, since routes must be in place before serving begins.
        server_.start();
    }

    // The client is returned by pointer so that a test can destroy it at a chosen moment with
    // reset(). The queue and log belong to the fixture and outlive it.
    std::unique_ptr<RemoteDatabase> makeDb(RemoteSettings settings = {}) {
        auto db = std::make_unique<RemoteDatabase>(queue_, log_, std::move(settings));
        db->setBaseUrl(server_.baseUrl());
        return db;
    }

    ReadResult read(RemoteDatabase& db, std::string_view path) { return FrameLoop(db, queue_).read(path); }

    // A chunked body with no declared length, far bigger than any cap; stops when the client
    // goes away.
    void streamForever(httplib::Response& response) {
        response.set_chunked_content_provider(
            "application/json",
            [this](std::size_t offset, httplib::DataSink& sink) {
                // The offset is the number of bytes sent so far. Returning true asks for another
                // call; returning false ends the response early.
                if (offset >= kStreamTotal) {
                    sink.done();
                    return true;
                }
                // Spaces are legal in front of a JSON value, so the body is not malformed at any
                // point while it grows; its size is what must stop the read.
                const std::string chunk(64 * 1024, ' ');
                if (!sink.write(chunk.data(), chunk.size())) return false;
                // Counted only after a successful write, so a chunk refused by a closed connection
                // is left out.
                streamed_ += chunk.size();
                return true;
            },
            [this](bool) { streamEnded_ = true; });
    }

    engine::Log log_;
    engine::MainThreadQueue queue_;
    LoopbackServer server_;
    Gate gate_;  // declared after the server: opened before the server joins its handlers
    std::atomic<std::size_t> streamed_{0};
    // Set when httplib releases the content provider, whether the stream was completed or cut off.
    // From then on streamed_ no longer grows.
    std::atomic<bool> streamEnded_{false};
};

// The body is expected back unchanged when exists is true, otherwise rawJson must be empty. An
// empty errorFragment matches any error text, so for those rows the failed flag does the checking.
struct AnswerCase {
    const char* name;
    int status;
    const char* body;
    bool failed;
    bool exists;
    const char* errorFragment;
};

const AnswerCase kAnswers[] = {
    {"Value", 200, "{\"theme\": \"dawn\",  \"hue\": 0.25}", false, true, ""},
    {"Null", 200, "null", false, false, ""},
    {"NullWithWhitespace", 200, "\n  null\r\n", false, false, ""},
    {"NonAuthoritative", 203, "[1, 2]", false, true, ""},
    {"NotFound", 404, "null", true, false, "404"},
    {"ServerError", 500, "{\"error\": \"boom\"}", true, false, "500"},
    {"Forbidden", 403, "{}", true, false, "403"},
    {"RedirectWithoutLocation", 302, "{}", true, false, "302"},
    {"InvalidJson", 200, "{\"theme\": \"da", true, false, "JSON"},
    {"EmptyBody", 200, "", true, false, "JSON"},
};

class RemoteHttpAnswerTest : public RemoteHttpTest, public ::testing::WithParamInterface<AnswerCase> {
protected:
    void SetUp() override {
        // Registered before the base SetUp, which ends by starting the server.
        server_.answer("/answer.json", GetParam().status, GetParam().body);
        RemoteHttpTest::SetUp();
    }
};

class RemoteHttpRejectedRedirectTest : public RemoteHttpTest,
                                       public ::testing::WithParamInterface<RejectedRedirect> {};

}  // namespace

TEST_P(RemoteHttpAnswerTest, AnswerBecomesResult) {
    const AnswerCase& c = GetParam();
    auto db = makeDb();
    const ReadResult result = read(*db, "answer");
    EXPECT_EQ(result.failed, c.failed) << result.error;
    EXPECT_EQ(result.exists, c.exists);
    EXPECT_EQ(result.rawJson, c.exists ? c.body : "");
    EXPECT_NE(result.error.find(c.errorFragment), std::string::npos) << result.error;
    // One request per read: an error status is not retried.
    EXPECT_EQ(server_.hits("/answer.json"), 1);
}

INSTANTIATE_TEST_SUITE_P(Answers, RemoteHttpAnswerTest, ::testing::ValuesIn(kAnswers),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RemoteHttpTest, ValueTextArrivesUnchanged) {
    auto db = makeDb();
    const ReadResult result = read(*db, "value");
    ASSERT_FALSE(result.failed) << result.error;
    EXPECT_TRUE(result.exists);
    EXPECT_EQ(result.rawJson, "{\"sky\": [0.1, 0.2, 0.3],\n \"name\": \"dusk\"}\n");
}

TEST_F(RemoteHttpTest, BodyCapAllowsExactlyTheCap) {
    RemoteSettings settings;
    settings.maxBodyBytes = kBodyCap;
    auto db = makeDb(settings);
    EXPECT_FALSE(read(*db, "at-cap").failed);
    const ReadResult over = read(*db, "over-cap");
    EXPECT_TRUE(over.failed);
    EXPECT_NE(over.error.find("size"), std::string::npos) << over.error;
}

TEST_F(RemoteHttpTest, UndeclaredBodyOverTheCapIsAbortedNotBuffered) {
    RemoteSettings settings;
    settings.maxBodyBytes = kBodyCap;
    auto db = makeDb(settings);
    const ReadResult result = read(*db, "stream");
    EXPECT_TRUE(result.failed);
    EXPECT_NE(result.error.find("size"), std::string::npos) << result.error;
    db.reset();  // drops the connection, if curl kept it
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The server learns that the connection is gone when a write fails, which can be after reset()
    // returns, so the test waits for the provider's release before it reads streamed_.
    while (!streamEnded_ && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(streamEnded_);
    EXPECT_LT(streamed_.load(), kStreamTotal) << "the server got to send the whole stream";
}

TEST_F(RemoteHttpTest, SilentServerTimesOutWhileFramesKeepRunning) {
    // One answered read first, so the frames counted below measure polling, not the first
    // run through curl's and the server's code (valgrind translates that once, slowly).
    auto warm = makeDb();
    ASSERT_FALSE(read(*warm, "value").failed);
    RemoteSettings settings;
    settings.transferTimeout = std::chrono::milliseconds(500);
    auto db = makeDb(settings);
    bool done = false;
    ReadResult result;
    // Calls the client directly because the fixture's read() returns only the result, and this
    // test also needs the number of frames.
    db->read("hang", [&](const ReadResult& got) {
        done = true;
        result = got;
    });
    const int frames = FrameLoop(*db, queue_).runUntil([&] { return done; });
    ASSERT_TRUE(done);
    EXPECT_TRUE(result.failed);
    EXPECT_EQ(result.error, "timed out");
    EXPECT_FALSE(gate_.isOpen()) << "the server was never meant to answer";
    // A poll that waited for the network would have spent the whole time-out in a few frames.
    EXPECT_GT(frames, 20);
}

TEST_F(RemoteHttpTest, RedirectsToAcceptedUrlsAreFollowed) {
    auto db = makeDb();
    for (const char* path : {"moved", "moved-absolute"}) {
        const ReadResult result = read(*db, path);
        ASSERT_FALSE(result.failed) << path << ": " << result.error;
        EXPECT_EQ(result.rawJson, "{\"sky\": [0.1, 0.2, 0.3],\n \"name\": \"dusk\"}\n");
    }
    // One hit for each redirect, so the relative and the absolute location both led to the same
    // route.
    EXPECT_EQ(server_.hits("/value.json"), 2);
}

TEST_F(RemoteHttpTest, RedirectLoopStopsAfterTheLimit) {
    RemoteSettings settings;
    settings.maxRedirects = 3;
    auto db = makeDb(settings);
    const ReadResult result = read(*db, "loop");
    EXPECT_TRUE(result.failed);
    EXPECT_EQ(result.error, "too many redirects");
    // The first request and three followed redirects make 4 hits; the fourth 307 answer ends the
    // read with the error.
    EXPECT_EQ(server_.hits("/loop.json"), 1 + settings.maxRedirects);
}

TEST_P(RemoteHttpRejectedRedirectTest, RedirectTargetIsNeverRequested) {
    auto db = makeDb();
    const ReadResult result = read(*db, std::string("away-") + GetParam().name);
    EXPECT_TRUE(result.failed);
    // Refused by the policy, not by a failed DNS look-up or connection attempt.
    EXPECT_EQ(result.error, "redirect target not accepted");
    // The redirecting route was asked once, so the refusal came after a real answer from the
    // server.
    EXPECT_EQ(server_.hits(std::string("/away-") + GetParam().name + ".json"), 1);
}

INSTANTIATE_TEST_SUITE_P(Targets, RemoteHttpRejectedRedirectTest, ::testing::ValuesIn(kRejectedRedirects),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RemoteHttpTest, CompletionWaitsForTheQueue) {
    auto db = makeDb();
    int calls = 0;
    db->read("value", [&](const ReadResult&) { ++calls; });
    EXPECT_EQ(db->inFlight(), 1u);
    // Finished transfers are only posted by poll(); the queue then runs them.
    while (queue_.size() == 0 && db->inFlight() > 0) {
        // Polls without running the queue, so a completion called directly from poll() would show
        // up in calls below.
        db->poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(db->inFlight(), 0u);
    queue_.runPending();
    EXPECT_EQ(calls, 1);
}

TEST_F(RemoteHttpTest, DestroyingTheClientCancelsTransfersInFlight) {
    auto db = makeDb();
    bool called = false;
    db->read("hang", [&](const ReadResult&) { called = true; });
    // The server counts a request before its handler runs, so a hit means the request has arrived,
    // while the closed gate keeps the answer back.
    FrameLoop(*db, queue_).runUntil([&] { return server_.hits("/hang.json") == 1; });
    ASSERT_EQ(server_.hits("/hang.json"), 1) << "the request never reached the server";
    EXPECT_EQ(db->inFlight(), 1u);
    // The client goes before the gate opens. The other way round, the handler could answer in time
    // and the read could complete normally.
    db.reset();
    gate_.open();
    queue_.runPending();
    EXPECT_FALSE(called);
    EXPECT_EQ(queue_.size(), 0u);
}

TEST_F(RemoteHttpTest, CompletionAlreadyQueuedStillRunsAfterTheClientIsGone) {
    auto db = makeDb();
    auto result = std::make_shared<ReadResult>();
    // This path is refused without a request: nothing here calls poll(), yet runPending() finds
    // one completion. The failure is therefore queued by read() itself and must not need the
    // client when it runs.
    db->read("no..path", [result](const ReadResult& got) { *result = got; });
    db.reset();
    EXPECT_EQ(queue_.runPending(), 1u);
    EXPECT_TRUE(result->failed);
}
