// Start-up of the game services: first-run values, the shared instance, duplicates and the
// remote configuration, all through a real store and a real loopback database.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/core/World.hpp"
#include "platform/remote/DependencyStatus.hpp"
#include "services/Constant.hpp"
#include "services/PreferenceKeys.hpp"
#include "services/GameManager.hpp"
#include "support/GameFixture.hpp"
#include "support/JsonServer.hpp"
#include "support/Process.hpp"
#include "support/TempDir.hpp"

using quorbel::Constant;
using quorbel::GameManager;

namespace {

// The tests start the game on a store and a loopback JSON server, let it settle, then compare the
// stored values, the shared GameManager's fields and the server's request counts. Remote text
// travels from the server's "colors" and "app_config" to the store's colors and appConfig, and its
// values to the fields. The store outlives a restart within one test, so an earlier start can
// prepare a state for a later one. Server replies have to be set before the start that is to read
// them, and fetched results checked only after settle().
const char* threeThemes = R"([{"background":"#000001","obstacle":"#000002","player":"#000003","playertrails":"#FFFFFF","raodcolor":"#000004","textcolor":"#000005"},
{"background":"#100001"},{"background":"#200001","extra":1}])";

class GameManagerStart : public test_support::GameFixture {
protected:
    // The game's client keeps its connection open; close it before the server stops.
    void TearDown() override { stopGame(); }
    // Returns a fresh copy on each call, so a test can switch the network off or force a status
    // without affecting a later start.
    quorbel::SessionSettings online() {
        quorbel::SessionSettings s;
        s.databaseUrl = server.baseUrl();
        s.network = true;
        return s;
    }
    // As a member of the derived class, the server is destroyed before the base fixture's own
    // members. That is why the game has to be stopped in TearDown and not left to the base's
    // destructor.
    test_support::JsonServer server;
};

TEST_F(GameManagerStart, FirstStartWithoutNetworkStoresEveryFirstRunValue) {
    quorbel::SessionSettings s = online();
    // The address of the running server stays in the settings, so the zero request count further
    // down shows that the network switch alone holds the fetch back.
    s.network = false;
    startGame(s);
    settle();
    // The null check comes first because the condition may be asked before a manager exists.
    ASSERT_TRUE(runUntil([] { return GameManager::manager && GameManager::manager->isSDKInitialize; }));

    for (std::string_view key :
         {quorbel::keys::levelNumber.name, quorbel::keys::levelIncrement.name, quorbel::keys::score.name, quorbel::keys::playerSkinIndex.name,
          quorbel::keys::playerIndex.name, quorbel::keys::counterStart.name, quorbel::keys::counterMatch.name, quorbel::keys::counterEnd.name,
          quorbel::keys::isBannerShow.name, quorbel::keys::isInterstitialShow.name, quorbel::keys::isRewardedShow.name, quorbel::keys::versionCode.name,
          quorbel::keys::obstecleTotalNumber.name, quorbel::keys::colorIndex.name, quorbel::keys::colors.name}) {
        EXPECT_TRUE(store().has(key)) << key;
    }
    // These two keys have no first-run value, and their absence must stay distinguishable from a
    // stored default.
    EXPECT_FALSE(store().has(quorbel::keys::obstecleNumber.name));
    EXPECT_FALSE(store().has(quorbel::keys::appConfig.name));
    // The fallback of -1 differs from every expected value here, so a missing key can't pass for a
    // stored one, not even for playerIndex, where 0 is expected.
    EXPECT_EQ(store().getInt("score", -1), 50);
    EXPECT_EQ(store().getInt("counterStart", -1), 1);
    EXPECT_EQ(store().getInt("counterMatch", -1), 2);
    EXPECT_EQ(store().getInt("counterEnd", -1), 2);
    EXPECT_EQ(store().getInt("obstecleTotalNumber", -1), 9);
    EXPECT_EQ(store().getInt("playerSkinIndex", -1), 1);
    EXPECT_EQ(store().getInt("playerIndex", -1), 0);
    for (const char* flag : {"isBannerShow", "isInterstitialShow", "isRewardedShow"}) {
        EXPECT_EQ(store().getInt(flag, -1), 1) << flag;
    }
    EXPECT_EQ(store().getString("colors", ""), Constant::defaultColors());
    EXPECT_EQ(server.hits("colors"), 0);
    EXPECT_TRUE(world().log().linesOf(engine::LogLevel::Error).empty());

    GameManager* gm = GameManager::manager.get();
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(gm->diamondScore, 50);
    EXPECT_TRUE(gm->isBannerShow && gm->isInterstitialShow && gm->isRewardedShow);
    // As many levels as there are files, numbered from 0 with no gap.
    int files = 0;
    while (std::filesystem::is_regular_file(QUORBEL_SOURCE_DIR "/assets/levels/Level" + std::to_string(files) + ".json")) ++files;
    // Guards the comparison below: with a wrong assets path the count here would be 0, and a
    // manager that also found nothing would match it.
    EXPECT_GE(files, 300);
    EXPECT_EQ(gm->totalLevel, files);
    EXPECT_EQ(gm->dependencyStatus, engine::DependencyStatus::Available);
    EXPECT_TRUE(gm->isSDKInitialize);
}

// The text is checked by its bytes and then through the reader, because other tests compare the
// stored colours with it as a whole string. Its leading space and CRLF line ends are part of that
// text.
TEST_F(GameManagerStart, BuiltInThemeListIsTheExactText) {
    const std::string& text = Constant::defaultColors();
    EXPECT_EQ(text.substr(0, 4), " [\r\n");
    EXPECT_NE(text.find("\r\n      \"raodcolor\": \"#05386B\",\r\n"), std::string::npos);
    // Ten characters: CRLF, four spaces and a brace make seven, a second CRLF makes nine, and the
    // bracket is the tenth.
    EXPECT_EQ(text.substr(text.size() - 10), "\r\n    }\r\n]");
    const auto list = Constant::readColorList(text);
    ASSERT_EQ(list.colors.size(), 1u);
    EXPECT_EQ(list.colors[0].background, "#5CDB95");
    EXPECT_EQ(list.colors[0].obstacle, "#379683");
    EXPECT_EQ(list.colors[0].player, "#8EE4AF");
    EXPECT_EQ(list.colors[0].playertrails, "#FFFFFF");
    EXPECT_EQ(list.colors[0].raodcolor, "#05386B");
    EXPECT_EQ(list.colors[0].textcolor, "#8EE4AF");
}

// Follows one configuration all the way to the store and to the manager's fields. The row with
// ad_id 0 sets the banner flag, 1 the interstitial flag and the three counters, 2 the rewarded
// flag. Every value sent differs from its first-run default, so a value that was not applied shows
// up.
TEST_F(GameManagerStart, RemoteConfigurationIsStoredAndReloaded) {
    const std::string config =
        R"({"version_code":7,"ad_data":[{"ad_id":0,"is_ad_show":false},{"ad_id":1,"is_ad_show":false,"counter_start":3,"counter_match":4,"counter_end":5},{"ad_id":2,"is_ad_show":false}]})";
    server.set("colors", threeThemes);
    server.set("app_config", config);
    startGame(online());
    GameManager::manager->counterStart = 99;  // advanced in play; the configuration resets it
    ASSERT_TRUE(settle());

    // The text is kept byte for byte, including the line break inside the list and the "extra"
    // member.
    EXPECT_EQ(store().getString("colors", ""), threeThemes);
    EXPECT_EQ(store().getString("appConfig", ""), config);
    GameManager& gm = *GameManager::manager;
    EXPECT_EQ(gm.colors, threeThemes);
    EXPECT_EQ(gm.appConfig, config);
    EXPECT_EQ(gm.versionCode, 7);
    EXPECT_FALSE(gm.isBannerShow);
    EXPECT_FALSE(gm.isInterstitialShow);
    EXPECT_FALSE(gm.isRewardedShow);
    EXPECT_EQ(gm.counterStart, 3);
    EXPECT_EQ(gm.counterMatch, 4);
    EXPECT_EQ(gm.counterEnd, 5);
    EXPECT_EQ(store().getInt("isBannerShow", -1), 0);
}

// One configuration text and the values the store must hold after it was read. The numbers are in
// the order version code, rewarded flag, interstitial flag, then the start, match and end
// counters.
struct ConfigCase {
    const char* name;
    const char* json;
    int versionCode, rewarded, interstitial, counterStart, counterMatch, counterEnd;
    friend void PrintTo(const ConfigCase& c, std::ostream* os) { *os << c.name; }
};

// Reuses the server and settings of GameManagerStart and adds the row as a parameter, so its tests
// form a suite of their own.
class AppConfigRows : public GameManagerStart, public ::testing::WithParamInterface<ConfigCase> {};

// Before each case the store holds versionCode 9, isRewardedShow 0 and the first-run counters.
TEST_P(AppConfigRows, StoresWhatTheRowsSay) {
    const ConfigCase& c = GetParam();
    {
        // The first start runs offline so that it writes the defaults without fetching anything.
        // The two values set afterwards differ from those defaults, which lets a row tell "kept"
        // from "reset": a rewarded flag still at 0 was kept, while 1 would be the default.
        quorbel::SessionSettings s = online();
        s.network = false;
        startGame(s);
        ASSERT_TRUE(store().setInt("versionCode", 9));
        ASSERT_TRUE(store().setInt("isRewardedShow", 0));
    }
    server.set("app_config", c.json);
    // This start finds the prepared store, so whatever changes from here on comes from the row's
    // configuration.
    startGame(online());
    ASSERT_TRUE(settle());
    EXPECT_EQ(store().getInt("versionCode", -1), c.versionCode);
    EXPECT_EQ(store().getInt("isRewardedShow", -1), c.rewarded);
    EXPECT_EQ(store().getInt("isInterstitialShow", -1), c.interstitial);
    EXPECT_EQ(store().getInt("counterStart", -1), c.counterStart);
    EXPECT_EQ(store().getInt("counterMatch", -1), c.counterMatch);
    EXPECT_EQ(store().getInt("counterEnd", -1), c.counterEnd);
    EXPECT_EQ(store().getString("appConfig", ""), c.json);  // stored raw whatever it says
}

// In LaterRowWins both rows have ad_id 1, and the second one's 0, 5, 2, 2 is what remains. An
// absent row keeps the stored values, but a present row without counters writes zeros over 1, 2,
// 2. In UnreadableTextChangesNothingElse the bad version code rejects the whole text: the version
// stays 9, and the valid rewarded row is not applied either. The last argument names each test
// after its row, so the names may hold only letters and digits and must be unique.
INSTANTIATE_TEST_SUITE_P(
    Cases, AppConfigRows,
    ::testing::Values(
        ConfigCase{"NoRewardedRowKeepsTheFlag",
                   R"({"version_code":2,"ad_data":[{"ad_id":0,"is_ad_show":true},{"ad_id":1,"is_ad_show":true,"counter_start":1,"counter_match":2,"counter_end":2}]})",
                   2, 0, 1, 1, 2, 2},
        ConfigCase{"LaterRowWins",
                   R"({"version_code":3,"ad_data":[{"ad_id":1,"is_ad_show":true,"counter_start":1,"counter_match":3,"counter_end":3},{"ad_id":1,"is_ad_show":false,"counter_start":5,"counter_match":2,"counter_end":2}]})",
                   3, 0, 0, 5, 2, 2},
        ConfigCase{"UnknownAdIdIgnored", R"({"version_code":4,"ad_data":[{"ad_id":3,"is_ad_show":false,"counter_start":8}]})",
                   4, 0, 1, 1, 2, 2},
        ConfigCase{"MissingVersionCodeIsZero", R"({"ad_data":[]})", 0, 0, 1, 1, 2, 2},
        ConfigCase{"AbsentCountersAreZero", R"({"version_code":1,"ad_data":[{"ad_id":1,"is_ad_show":true}]})", 1, 0, 1, 0,
                   0, 0},
        ConfigCase{"UnreadableTextChangesNothingElse", R"({"version_code":"seven","ad_data":[{"ad_id":2,"is_ad_show":true}]})",
                   9, 0, 1, 1, 2, 2},
        ConfigCase{"NotAnObjectChangesNothingElse", R"([1,2,3])", 9, 0, 1, 1, 2, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameManagerStart, FailedAndEmptyReadsKeepTheStoredCopies) {
    for (int status : {404, 500}) {
        // The body is a usable list even though the status is an error, so the test fails if the
        // reply is judged by its body alone.
        server.set("colors", threeThemes, status);
        server.set("app_config", R"({"version_code":5})", status);
        startGame(online());
        ASSERT_TRUE(settle());
        EXPECT_EQ(store().getString("colors", ""), Constant::defaultColors()) << status;
        EXPECT_FALSE(store().has("appConfig")) << status;
    }
    // A Firebase database answers "null" for a node that does not exist. The second reply has
    // spaces around the word, so the check for an empty read has to allow for them.
    server.set("colors", "null");
    server.set("app_config", " null ");
    startGame(online());
    ASSERT_TRUE(settle());
    EXPECT_EQ(store().getString("colors", ""), Constant::defaultColors());
    EXPECT_FALSE(store().has("appConfig"));
    // One request for each of the three starts (404, 500 and null), so a failed read is not
    // repeated.
    EXPECT_EQ(server.hits("colors"), 3);
}

TEST_F(GameManagerStart, UnavailableClientLogsOnceAndReadsNothing) {
    quorbel::SessionSettings s = online();
    // The settings are otherwise those of a working connection with a list waiting on the server,
    // so only the forced status can keep the request count at 0.
    s.remote.forcedStatus = engine::DependencyStatus::UnavailableUpdating;
    server.set("colors", threeThemes);
    startGame(s);
    ASSERT_TRUE(settle());
    const auto errors = world().log().linesOf(engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Could not resolve all Firebase dependencies: UnavailableUpdating");
    EXPECT_EQ(server.hits("colors"), 0);
    EXPECT_EQ(GameManager::manager->dependencyStatus, engine::DependencyStatus::UnavailableUpdating);
}

// A network database whose curl can't be loaded is unavailable at the readiness check, logged
// once, and read never: the check is made for the database the reads will use, which the client
// is only pointed at after it. The loader takes its library path when a program starts, so the
// game runs in a child of this test program whose loader finds a broken libcurl first, as a
// damaged install would leave it.
TEST_F(GameManagerStart, ANetworkDatabaseWithoutCurlIsUnavailableFromTheReadinessCheck) {
    // The same test body runs in two processes, and this variable tells them apart. The parent
    // finds it unset, starts the child, judges its result and returns; the child finds it set and
    // goes on to the checks below.
    if (std::getenv("QUORBEL_TEST_BROKEN_CURL") == nullptr) {
        // The directory has to outlive the child, which looks for the library in it. The file is
        // written in a block of its own so that the stream is flushed and closed before the child
        // starts.
        const test_support::TempDir libraries{"broken-curl"};
        { std::ofstream(libraries / QUORBEL_CURL_SONAME) << "not a library\n"; }
        test_support::ProcessSettings settings;
        settings.add = {"LD_LIBRARY_PATH=" + libraries.path().string(), "QUORBEL_TEST_BROKEN_CURL=1"};
        settings.timeoutSeconds = 120;
        // The program's real path is read from /proc/self/exe, so the test does not depend on how
        // it was started. The filter limits the child to this one test and spells out its name, so
        // renaming the test means changing the string too.
        const test_support::ProcessResult child = test_support::runProcess(
            std::filesystem::read_symlink("/proc/self/exe").string(),
            {"--gtest_filter=GameManagerStart.ANetworkDatabaseWithoutCurlIsUnavailableFromTheReadinessCheck"}, settings);
        EXPECT_EQ(child.exitCode, 0) << child.out << child.err;
        // GoogleTest also exits with 0 when a filter matches nothing, so the output has to show
        // that one test really ran and passed.
        EXPECT_NE(child.out.find("[  PASSED  ] 1 test."), std::string::npos) << child.out;
        return;
    }
    // From here on only the child runs. The list is served so that a read, if one were made, would
    // have something to fetch and would be counted.
    server.set("colors", threeThemes);
    startGame(online());
    ASSERT_TRUE(settle());
    const auto errors = world().log().linesOf(engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Could not resolve all Firebase dependencies: UnavailableOther");
    EXPECT_EQ(GameManager::manager->dependencyStatus, engine::DependencyStatus::UnavailableOther);
    EXPECT_EQ(server.hits("colors"), 0);
}

TEST_F(GameManagerStart, DuplicateStoresItsFetchButLeavesTheSharedMirrors) {
    server.set("app_config", R"({"version_code":3})");
    startGame(online());
    ASSERT_TRUE(settle());
    // The reference and the object's address are taken before the scene change, so the checks at
    // the end can tell the surviving manager from one that replaced it.
    engine::Ref<GameManager> shared = GameManager::manager;
    engine::GameObject* sharedObject = &shared->gameObject();
    ASSERT_EQ(shared->versionCode, 3);

    // The new replies differ from what the first start read, which shows whose fetch reached the
    // store and whose did not reach the fields.
    server.set("colors", threeThemes);
    server.set("app_config", R"({"version_code":8,"ad_data":[{"ad_id":0,"is_ad_show":false}]})");
    world().loadScene("LauncherScene");
    session_->runFrames(1);  // the scene switches; the duplicate is created
    session_->runFrames(1);  // ... and its object is gone at the end of this frame
    EXPECT_EQ(world().findObjectsOfType<GameManager>().size(), 1u);
    // Settling comes after the duplicate's object is gone, so its fetch must still be able to
    // finish and store its result without it.
    ASSERT_TRUE(settle());

    EXPECT_EQ(GameManager::manager, shared);
    EXPECT_EQ(&shared->gameObject(), sharedObject);
    // The store and the fields part here on purpose: the store holds version 8 from the
    // duplicate's fetch, while the shared manager keeps the 3 it read at its own start.
    EXPECT_EQ(shared->versionCode, 3);
    EXPECT_TRUE(shared->isBannerShow);
    EXPECT_EQ(store().getInt("versionCode", -1), 8);
    EXPECT_EQ(store().getInt("isBannerShow", -1), 0);
    EXPECT_EQ(store().getString("colors", ""), threeThemes);
}

TEST_F(GameManagerStart, SecondStartReadsEverythingBackUnchanged) {
    quorbel::SessionSettings s = online();
    s.network = false;
    startGame(s);
    // None of these values is a first-run default, so a start that wrote its defaults again would
    // change them. The negative counter and the empty colour list must also come through as they
    // are, without being corrected.
    ASSERT_TRUE(store().setInt("score", 1234));
    ASSERT_TRUE(store().setInt("playerSkinIndex", 0b1011));
    ASSERT_TRUE(store().setInt("playerIndex", 3));
    ASSERT_TRUE(store().setInt("counterEnd", -4));
    ASSERT_TRUE(store().setString("colors", "[]"));
    // The snapshot covers the whole store, so the comparison after the restart also catches a key
    // that was added or removed, not just the five set above.
    const auto before = store().entries();
    startGame(s);
    EXPECT_EQ(store().entries(), before);
    GameManager& gm = *GameManager::manager;
    EXPECT_EQ(gm.diamondScore, 1234);
    EXPECT_EQ(gm.playerSkinIndex, 0b1011);
    EXPECT_EQ(gm.playerIndex, 3);
    EXPECT_EQ(gm.counterEnd, -4);
}

}  // namespace
