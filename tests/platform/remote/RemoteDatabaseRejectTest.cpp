// Reads the client must refuse before any transfer starts: bad base URLs, bad paths. The
// refusal still arrives through the queue, like every other result.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/core/Log.hpp"
#include "platform/core/MainThreadQueue.hpp"
#include "platform/remote/RemoteDatabase.hpp"

using engine::ReadResult;
using engine::RemoteDatabase;

namespace {

// One refused read: a base URL, a path and the exact error text expected. In each row just one of
// the two inputs is bad, so the error text shows which check turned the read down.
struct Refusal {
    const char* baseUrl;
    const char* path;
    const char* error;
};

class RemoteRefusalTest : public ::testing::TestWithParam<Refusal> {
protected:
    // The log and the queue live in the fixture, so they are built before the test body and
    // outlive the RemoteDatabase that is handed both there.
    RemoteRefusalTest() { log_.setSink({}); }
    engine::Log log_;
    engine::MainThreadQueue queue_;
};

const Refusal kRefusals[] = {
    {"http://example.com/", "colors", "URL not accepted"},
    {"http://192.168.1.20:8080/", "colors", "URL not accepted"},
    {"http://127.0.0.1.example.com/", "colors", "URL not accepted"},
    {"ftp://127.0.0.1/", "colors", "URL not accepted"},
    {"gopher://127.0.0.1/", "colors", "URL not accepted"},
    {"file://fileserver/share/", "colors", "URL not accepted"},
    {"https://example.com/db/?auth=secret", "colors", "URL not accepted"},
    {"", "colors", "URL not accepted"},
    {"http://127.0.0.1:1/", "", "path not accepted"},
    {"http://127.0.0.1:1/", "..", "path not accepted"},
    {"http://127.0.0.1:1/", "themes/../../etc/passwd", "path not accepted"},
    {"http://127.0.0.1:1/", "colors.json", "path not accepted"},
    {"http://127.0.0.1:1/", "colors?print=pretty", "path not accepted"},
    {"http://127.0.0.1:1/", "%2e%2e/secret", "path not accepted"},
};

}  // namespace

TEST_P(RemoteRefusalTest, RefusedWithoutStartingATransfer) {
    const Refusal& c = GetParam();
    RemoteDatabase db(queue_, log_);
    db.setBaseUrl(c.baseUrl);
    // The callback holds its own share of the result but only a reference to calls, so it has to
    // run before this body returns; runPending() below sees to that.
    auto result = std::make_shared<ReadResult>();
    int calls = 0;
    db.read(c.path, [result, &calls](const ReadResult& got) {
        ++calls;
        *result = got;
    });
    // These three checks must come before runPending(): the refusal is already waiting as the
    // single queued entry, nothing is in flight, and the caller has heard nothing yet.
    EXPECT_EQ(calls, 0) << "completion ran inside read()";
    EXPECT_EQ(db.inFlight(), 0u);
    EXPECT_EQ(queue_.size(), 1u);
    queue_.runPending();
    // An ASSERT, because the checks below mean nothing unless the callback has filled the result.
    // Exactly one call also rules out a second completion.
    ASSERT_EQ(calls, 1);
    EXPECT_TRUE(result->failed);
    EXPECT_FALSE(result->exists);
    EXPECT_EQ(result->error, c.error);
}

INSTANTIATE_TEST_SUITE_P(Reads, RemoteRefusalTest, ::testing::ValuesIn(kRefusals));

// The slash is added only where it is lacking: ".../quorbel" gains one, ".../quorbel/" is kept as
// it is, and an empty base stays empty instead of turning into "/".
TEST(RemoteDatabaseTest, BaseUrlGetsATrailingSlash) {
    engine::Log log;
    engine::MainThreadQueue queue;
    RemoteDatabase db(queue, log);
    EXPECT_EQ(db.baseUrl(), "");
    db.setBaseUrl("https://example.com/quorbel");
    EXPECT_EQ(db.baseUrl(), "https://example.com/quorbel/");
    db.setBaseUrl("https://example.com/quorbel/");
    EXPECT_EQ(db.baseUrl(), "https://example.com/quorbel/");
    db.setBaseUrl("");
    EXPECT_EQ(db.baseUrl(), "");
}

TEST(RemoteDatabaseTest, ReadinessIsAvailableAndReportedThroughTheQueue) {
    engine::Log log;
    engine::MainThreadQueue queue;
    RemoteDatabase db(queue, log);
    std::optional<engine::DependencyStatus> got;
    db.checkReadiness("https://example.com/", [&](engine::DependencyStatus status) { got = status; });
    EXPECT_FALSE(got.has_value()) << "completion ran inside checkReadiness()";
    queue.runPending();
    // An empty optional never equals a status, so this also fails if the callback did not run.
    EXPECT_EQ(got, engine::DependencyStatus::Available);  // this build's curl has TLS
}

class RemoteForcedStatusTest : public ::testing::TestWithParam<engine::DependencyStatus> {};

TEST_P(RemoteForcedStatusTest, ForcedStatusWins) {
    engine::Log log;
    log.setSink({});
    engine::MainThreadQueue queue;
    engine::RemoteSettings settings;
    // Has to be set before the database is built, since the settings go in through its
    // constructor.
    settings.forcedStatus = GetParam();
    RemoteDatabase db(queue, log, settings);
    std::optional<engine::DependencyStatus> got;
    db.checkReadiness("file:///nowhere/", [&](engine::DependencyStatus status) { got = status; });
    EXPECT_FALSE(got.has_value());
    queue.runPending();
    EXPECT_EQ(got, GetParam());
}

// The statuses are all unavailable ones; Available is what the test above gets with nothing
// forced. The names become test name suffixes, which GoogleTest wants unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Statuses, RemoteForcedStatusTest,
                         ::testing::Values(engine::DependencyStatus::UnavailableDisabled,
                                           engine::DependencyStatus::UnavailableInvalid,
                                           engine::DependencyStatus::UnavailableMissingDependency,
                                           engine::DependencyStatus::UnavailablePermission,
                                           engine::DependencyStatus::UnavailableUpdating,
                                           engine::DependencyStatus::UnavailableUpdateRequired,
                                           engine::DependencyStatus::UnavailableOther),
                         [](const auto& info) { return std::string(engine::statusName(info.param)); });
