// The quorbel executable, run headless as a player's machine would run it, against the same
// hostile answers: it exits with 0 after its frames whatever the server does, writes no
// exception, abort or sanitizer text and nothing of a body to stderr, and leaves the store
// as the game's rules say. Headless frames are not paced, so a read may still be in flight
// when the frames end; a value the rules let through may or may not have arrived then, and
// either store is right. The in-process test proves each value does arrive.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "hostile/HostileCase.hpp"
#include "hostile/HostileServer.hpp"
#include "hostile/LogScreen.hpp"
#include "hostile/StoreSeed.hpp"
#include "support/Process.hpp"
#include "support/TempDir.hpp"

using hostile::ConfigAfter;
using hostile::HostileCase;
using hostile::HostileServer;
using hostile::StoreSeed;
using hostile::ThemesAfter;
using namespace std::chrono_literals;

namespace {

class HostileCommand : public ::testing::TestWithParam<HostileCase> {
protected:
    void SetUp() override {
        server_ = HostileServer::forCase(GetParam());
        ASSERT_NE(server_, nullptr) << "openssl could not make a certificate";
    }

    test_support::ProcessResult quorbel(std::vector<std::string> args) {
        args.insert(args.begin(), {"--data-dir", data_.path().string(), "--assets", QUORBEL_SOURCE_DIR "/assets"});
        return test_support::runProcess(QUORBEL_EXECUTABLE, args);
    }

    // The stores the rules allow once the frames are over: each read may have finished
    // (and then stored what the row says) or not.
    static std::vector<std::vector<engine::StoreEntry>> allowedStores(const std::vector<engine::StoreEntry>& before,
                                                                      const HostileCase& row) {
        std::vector<std::vector<engine::StoreEntry>> allowed;
        for (bool themesArrived : {false, true}) {
            for (bool configArrived : {false, true}) {
                HostileCase partial = row;
                if (!themesArrived) partial.themesAfter = ThemesAfter::Kept;
                if (!configArrived) partial.configAfter = ConfigAfter::Kept;
                allowed.push_back(StoreSeed::expectedAfter(before, partial));
            }
        }
        return allowed;
    }

    test_support::TempDir data_{"hostile-cmd"};
    std::unique_ptr<HostileServer> server_;
};

TEST_P(HostileCommand, ExitsCleanlyWithACleanLogAndAnAllowedStore) {
    const HostileCase& row = GetParam();
    const auto first = quorbel({"--headless", "--frames", "1", "--network", "off"});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    ASSERT_TRUE(StoreSeed::plant(data_.path()));
    const std::vector<engine::StoreEntry> before = StoreSeed::read(data_.path());

    const auto run = quorbel({"--headless", "--frames", "600", "--network", "on", "--database-url", server_->baseUrl()});
    EXPECT_EQ(run.exitCode, 0) << run.err.substr(0, 2000);
    EXPECT_EQ(run.out, "");
    const std::vector<std::string> errLines = hostile::LogScreen::split(run.err);
    EXPECT_EQ(hostile::LogScreen::problems(errLines), std::vector<std::string>{});
    for (const std::string& line : errLines) EXPECT_FALSE(line.starts_with("error:")) << line;

    const std::vector<engine::StoreEntry> after = StoreSeed::read(data_.path());
    const auto allowed = allowedStores(before, row);
    const auto match = std::find(allowed.begin(), allowed.end(), after);
    EXPECT_TRUE(match != allowed.end()) << "the store holds what no rule allows: " << ::testing::PrintToString(after);
    // Which reads had finished (in allowedStores' order), for the record.
    RecordProperty("arrived", static_cast<int>(match - allowed.begin()));
    RecordProperty("stderrLines", static_cast<int>(errLines.size()));
    // Leaving the process closes every connection it had; the server's streams end with it.
    EXPECT_TRUE(server_->waitForHangUps(5s));
    EXPECT_LE(server_->hits("colors"), row.requests);
    EXPECT_LE(server_->hits("app_config"), row.requests);
}

INSTANTIATE_TEST_SUITE_P(Rows, HostileCommand, ::testing::ValuesIn(hostile::hostileCases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
