// The whole headless game, started on a player's store of known values, against a remote
// database that answers every way a real one can go wrong. For each row: the game keeps
// running frames while the read is bad or still in flight, the store ends exactly as the
// game's rules say (kept, or the new value where the answer is valid by those rules), the
// game stops cleanly and drops what is still in flight, and the log stays clean.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "hostile/HostileCase.hpp"
#include "hostile/HostileServer.hpp"
#include "hostile/LogScreen.hpp"
#include "hostile/StoreSeed.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "services/Constant.hpp"
#include "services/GameManager.hpp"
#include "support/GameFixture.hpp"

using hostile::ConfigAfter;
using hostile::HostileCase;
using hostile::HostileServer;
using hostile::StoreSeed;
using hostile::ThemesAfter;
using quorbel::GameManager;
using namespace std::chrono_literals;

namespace {

// Frames the game runs against the server before anything is judged; spaced by real time
// so a loopback answer has long arrived when the read can finish at all.
constexpr int kFrames = 120;
// A refused body may have filled socket buffers, never much more.
constexpr std::size_t kMostBytesSentForARefusedBody = std::size_t{16} << 20;

class HostileRemoteGame : public test_support::GameFixture, public ::testing::WithParamInterface<HostileCase> {
protected:
    void SetUp() override {
        server_ = HostileServer::forCase(GetParam());
        ASSERT_NE(server_, nullptr) << "openssl could not make a certificate";
    }
    // The game goes first: it must hang up on the server, not the other way round.
    void TearDown() override {
        stopGame();
        server_.reset();
    }

    // A store that has seen a first start, then had known values put in by hand.
    std::vector<engine::StoreEntry> seededStore() {
        quorbel::SessionSettings offline;
        offline.network = false;
        startGame(offline);
        EXPECT_TRUE(settle());
        stopGame();
        EXPECT_TRUE(StoreSeed::plant(dataDir()));
        return StoreSeed::read(dataDir());
    }

    void startOnline() {
        quorbel::SessionSettings s;
        s.databaseUrl = server_->baseUrl();
        s.network = true;
        startGame(s);
    }

    void runFramesSpaced(int count, std::chrono::milliseconds gap) {
        for (int i = 0; i < count; ++i) {
            session_->runFrames(1);
            std::this_thread::sleep_for(gap);
        }
    }

    std::size_t inFlight() { return world().service<engine::RemoteDatabase>()->inFlight(); }

    std::vector<std::string> logLines() {
        std::vector<std::string> lines;
        for (const engine::LogLine& line : world().log().lines()) lines.push_back(line.text);
        return lines;
    }

    // The shared instance's mirrors hold what the store holds for the keys a fetch reloads.
    void expectMirrors(const std::vector<engine::StoreEntry>& stored) {
        const GameManager* gm = GameManager::manager.get();
        ASSERT_NE(gm, nullptr);
        EXPECT_EQ(gm->versionCode, StoreSeed::intOf(stored, "versionCode"));
        EXPECT_EQ(gm->isBannerShow, StoreSeed::intOf(stored, "isBannerShow") == 1);
        EXPECT_EQ(gm->isInterstitialShow, StoreSeed::intOf(stored, "isInterstitialShow") == 1);
        EXPECT_EQ(gm->isRewardedShow, StoreSeed::intOf(stored, "isRewardedShow") == 1);
        EXPECT_EQ(gm->counterStart, StoreSeed::intOf(stored, "counterStart"));
        EXPECT_EQ(gm->counterMatch, StoreSeed::intOf(stored, "counterMatch"));
        EXPECT_EQ(gm->counterEnd, StoreSeed::intOf(stored, "counterEnd"));
    }

    // Every screen that reads the theme list starts and runs on what was stored, and none
    // of them changes it.
    void expectEveryReaderCopes(const std::string& storedThemes) {
        quorbel::SessionSettings offline;
        offline.network = false;
        startGame(offline);
        session_->runFrames(10);
        for (const char* scene : {"PlayerSkinScene", "Level1", "LauncherScene"}) {
            ASSERT_TRUE(world().loadSceneNow(scene)) << scene << ": " << world().lastSceneError();
            session_->runFrames(30);
        }
        EXPECT_EQ(store().getString("colors", ""), storedThemes);
        EXPECT_EQ(hostile::LogScreen::problems(logLines()), std::vector<std::string>{});
        EXPECT_TRUE(world().log().linesOf(engine::LogLevel::Error).empty());
        stopGame();
    }

    std::unique_ptr<HostileServer> server_;
};

TEST_P(HostileRemoteGame, KeepsPlayingStoresOnlyWhatTheRulesAllowAndStopsCleanly) {
    const HostileCase& row = GetParam();
    const std::vector<engine::StoreEntry> before = seededStore();
    ASSERT_FALSE(before.empty());
    std::vector<engine::StoreEntry> expected = StoreSeed::expectedAfter(before, row);

    startOnline();
    const std::uint64_t firstFrame = world().time().frameCount();
    runFramesSpaced(kFrames, 1ms);
    if (row.neverEnds()) {
        // Frames over more than a second of real time: the drip's next byte comes while
        // the game plays on, and the reads are still open at the end.
        runFramesSpaced(60, 20ms);
        EXPECT_EQ(inFlight(), 2u);
        EXPECT_EQ(server_->openStreams(), 2);
        EXPECT_GT(server_->bytesSent(), 0u);
        EXPECT_EQ(store().entries(), before);
        // A level played while the reads hang stores its own things (the obstacle set) and
        // nothing of the remote configuration; back on the launcher, its second GameManager
        // fetches again while the first fetch still hangs.
        ASSERT_TRUE(world().loadSceneNow("Level1")) << world().lastSceneError();
        session_->runFrames(60);
        EXPECT_EQ(inFlight(), 2u);
        ASSERT_TRUE(world().loadSceneNow("LauncherScene")) << world().lastSceneError();
        runFramesSpaced(30, 1ms);
        EXPECT_EQ(inFlight(), 4u);
        EXPECT_EQ(server_->openStreams(), 4);
        expected = store().entries();
        EXPECT_EQ(StoreSeed::remoteOwned(expected), StoreSeed::remoteOwned(before));
    } else {
        EXPECT_TRUE(runUntil([&] { return inFlight() == 0 && world().queue().size() == 0; }))
            << "a read that must finish is still in flight";
    }
    const std::uint64_t framesRun = world().time().frameCount() - firstFrame;
    EXPECT_GE(framesRun, static_cast<std::uint64_t>(kFrames));
    ASSERT_TRUE(GameManager::manager);
    expectMirrors(expected);

    const std::vector<std::string> lines = logLines();
    EXPECT_EQ(hostile::LogScreen::problems(lines), std::vector<std::string>{});
    // Remote failures are silent: the only error the game may log is the readiness one.
    EXPECT_EQ(world().log().linesOf(engine::LogLevel::Error), std::vector<std::string>{});

    stopGame();
    if (row.neverEnds() || row.colors.huge()) {
        EXPECT_TRUE(server_->waitForHangUps(5s)) << "the game left a stream open after it stopped";
    }
    if (row.colors.huge()) {
        EXPECT_LT(server_->bytesSent(), kMostBytesSentForARefusedBody);
    }
    const int fetches = row.neverEnds() ? 2 : 1;
    const int requests = row.untrustedHttps ? 0 : row.requests * fetches;
    EXPECT_EQ(server_->hits("colors"), requests);
    EXPECT_EQ(server_->hits("app_config"), requests);
    EXPECT_EQ(StoreSeed::read(dataDir()), expected);

    RecordProperty("frames", std::to_string(framesRun));
    RecordProperty("bytesSent", std::to_string(server_->bytesSent()));
    RecordProperty("logLines", std::to_string(lines.size()));

    if (row.themesAfter == ThemesAfter::Received) expectEveryReaderCopes(row.colors.body);
}

INSTANTIATE_TEST_SUITE_P(Rows, HostileRemoteGame, ::testing::ValuesIn(hostile::hostileCases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
