// Counters of the app configuration at the edge of what an integer holds. They are valid by
// the mapper's rules, so they are stored and reloaded; the level advance must then keep
// counting without overflowing (a start above both thresholds shows no interstitial).

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "hostile/HostileServer.hpp"
#include "platform/ads/TestAdNetwork.hpp"
#include "platform/core/World.hpp"
#include "run/LevelManager.hpp"
#include "services/GameManager.hpp"
#include "support/GameFixture.hpp"

using hostile::HostileAnswer;
using hostile::HostileServer;
using quorbel::GameManager;
using quorbel::LevelManager;

namespace {

constexpr int kIntMax = std::numeric_limits<int>::max();

class HostileCounters : public test_support::GameFixture {
protected:
    void TearDown() override {
        stopGame();
        server_.reset();
    }

    void startAgainst(const std::string& appConfig) {
        server_ = std::make_unique<HostileServer>();
        server_->serve("colors", HostileAnswer::ok("null"));
        server_->serve("app_config", HostileAnswer::ok(appConfig));
        server_->start();
        quorbel::SessionSettings s;
        s.databaseUrl = server_->baseUrl();
        s.network = true;
        startGame(s);
        ASSERT_TRUE(settle());
    }

    std::unique_ptr<HostileServer> server_;
};

TEST_F(HostileCounters, StartAtTheIntLimitStaysThereThroughLevelAdvances) {
    startAgainst(R"({"version_code":1,"ad_data":[{"ad_id":1,"is_ad_show":true,"counter_start":2147483647,"counter_match":2,"counter_end":2}]})");
    ASSERT_EQ(store().getInt("counterStart", 0), kIntMax);
    GameManager& gm = *GameManager::manager;
    ASSERT_EQ(gm.counterStart, kIntMax);

    for (int advance = 1; advance <= 2; ++advance) {
        const std::string scene = "Level" + std::to_string(advance - 1);
        ASSERT_TRUE(world().loadSceneNow(scene)) << world().lastSceneError();
        session_->runFrames(2);
        ASSERT_TRUE(LevelManager::manager);
        LevelManager::manager->NextLevel();
        EXPECT_EQ(gm.counterStart, kIntMax) << "after advance " << advance;
        EXPECT_EQ(session_->ads().overlay(), engine::TestAdNetwork::Overlay::None);
        session_->runFrames(2);
        EXPECT_EQ(store().getInt("Level", -1), advance);
    }
    // The stored start is what the configuration said; only the run's copy counts.
    EXPECT_EQ(store().getInt("counterStart", 0), kIntMax);
}

}  // namespace
