// Stored encodings and the getter/setter rules of the persisted values, on a real store.

#include <gtest/gtest.h>

#include <set>

#include "platform/core/Base64.hpp"
#include "platform/core/Log.hpp"
#include "platform/store/PreferencesStore.hpp"
#include "services/Constant.hpp"
#include "services/GameManager.hpp"
#include "services/GamePreferences.hpp"
#include "support/GameFixture.hpp"

using quorbel::GameManager;
using quorbel::GamePreferences;

namespace {

// Runs a real game through the fixture and checks persisted values from two sides: the GameManager
// getters and setters, and store(), which shows what has been committed. The two can differ on
// purpose, because a refused or grouped write is already visible to the getters but not yet to the
// store. Tests either plant a raw value under its key and read it through gm, or set it through gm
// and read the key back. Integer reads of the store pass -1 as the fallback, a value no test
// expects there, so a missing key fails the check.
class PersistedValues : public test_support::GameFixture {
protected:
    void SetUp() override {
        quorbel::SessionSettings s;
        s.network = false;
        startGame(s);
        gm = GameManager::manager.get();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use gm
        // without checking it again.
        ASSERT_NE(gm, nullptr);
    }
    // Borrowed from GameManager::manager after startGame. A later restart inside a test does not
    // refresh it.
    GameManager* gm = nullptr;
};

TEST_F(PersistedValues, BooleanIsTrueOnlyForExactlyOne) {
    for (auto [stored, expected] : {std::pair{1, true}, {0, false}, {2, false}, {-1, false}}) {
        ASSERT_TRUE(store().setInt("isBannerShow", stored));
        EXPECT_EQ(gm->getIsBannerShow(), expected) << stored;
    }
    // The text "1" is not the integer 1, so the type counts as well as the value.
    ASSERT_TRUE(store().setString("isBannerShow", "1"));
    EXPECT_FALSE(gm->getIsBannerShow());
    gm->setIsInterstitialShow(false);
    EXPECT_EQ(store().getInt("isInterstitialShow", -1), 0);
    gm->setIsInterstitialShow(true);
    EXPECT_EQ(store().getInt("isInterstitialShow", -1), 1);
}

// A list is stored as Base64 of one tag byte, 1, followed by four bytes per integer. {3, 7}
// becomes 01 03 00 00 00 07 00 00 00, nine bytes that encode to "AQMAAAAHAAAA". An empty list is
// the tag alone, "AQ==", which keeps it distinct from a missing key.
TEST_F(PersistedValues, IntegerListEncoding) {
    gm->setObstecleNumber({});
    EXPECT_EQ(store().getString("obstecleNumber", ""), "AQ==");
    EXPECT_TRUE(gm->getObstecleNumber().empty());
    gm->setObstecleNumber({3, 7});
    EXPECT_EQ(store().getString("obstecleNumber", ""), "AQMAAAAHAAAA");
    EXPECT_EQ(gm->getObstecleNumber(), (std::vector<int>{3, 7}));
    // A negative number, a mixed byte pattern and the largest 32-bit int must all survive the
    // round trip.
    gm->setObstecleNumber({-1, 0x12345678, 2147483647});
    EXPECT_EQ(gm->getObstecleNumber(), (std::vector<int>{-1, 0x12345678, 2147483647}));
    const auto bytes = engine::base64Decode(store().getString("obstecleNumber", ""));
    ASSERT_TRUE(bytes);
    EXPECT_EQ((*bytes)[0], 1);
    // Byte 0 is the tag and bytes 1 to 4 hold -1, so byte 5 is the first byte of 0x12345678.
    EXPECT_EQ((*bytes)[5], 0x78);  // least significant byte first
}

TEST_F(PersistedValues, MissingListReadsEmptyWithoutWriting) {
    EXPECT_TRUE(gm->getObstecleNumber().empty());
    EXPECT_FALSE(store().has("obstecleNumber"));
}

TEST_F(PersistedValues, UnreadableListsReadEmptyLogAndStayAsTheyWere) {
    // not Base64; wrong length (tag + 3 bytes); wrong tag (2); empty text
    for (const char* text : {"@@@@", "AQID", "AgMAAAA=", "AQMAAA==", ""}) {
        // Clearing on each pass makes the count below belong to this text alone.
        world().log().clear();
        ASSERT_TRUE(store().setString("obstecleNumber", text));
        EXPECT_TRUE(gm->getObstecleNumber().empty()) << text;
        EXPECT_EQ(world().log().linesOf(engine::LogLevel::Error).size(), 1u) << text;
        EXPECT_EQ(store().getString("obstecleNumber", "?"), text);
    }
}

// The sum 50 + 10 goes to the store under "score", while the field in memory stays at 50.
TEST_F(PersistedValues, SetDiamondScoreAddsToTheMirrorWithoutChangingIt) {
    ASSERT_EQ(gm->diamondScore, 50);
    gm->setDiamondScore(10);
    EXPECT_EQ(store().getInt("score", -1), 60);
    EXPECT_EQ(gm->diamondScore, 50);
}

TEST_F(PersistedValues, GettersNeverOverwriteAnExistingKey) {
    // Zero and a negative number are real stored values and must not be mistaken for a missing
    // key.
    ASSERT_TRUE(store().setInt("obstecleTotalNumber", 0));
    ASSERT_TRUE(store().setInt("counterMatch", -7));
    EXPECT_EQ(gm->getObstecleTotalNumber(), 0);
    EXPECT_EQ(gm->getCounterMatch(), -7);
    // A key holding a text reads as the fallback and is not replaced.
    ASSERT_TRUE(store().setString("Level", "three"));
    EXPECT_EQ(gm->getLevelNumber(), 0);
    EXPECT_EQ(store().getString("Level", ""), "three");
}

TEST_F(PersistedValues, AWrongTypedValueIsLoggedOnceWithItsKey) {
    ASSERT_TRUE(store().setString("Level", "three"));
    ASSERT_TRUE(store().setInt("colors", 7));
    const auto errors = [this] { return world().log().linesOf(engine::LogLevel::Error); };
    // Start-up may already have logged errors, so the checks count from here.
    const std::size_t before = errors().size();
    for (int read = 0; read < 3; ++read) {
        EXPECT_EQ(gm->getLevelNumber(), 0);
        EXPECT_EQ(gm->getColors(), "");
    }
    const auto lines = errors();
    // Six reads add two lines, one for each key, in the order the keys were first read.
    ASSERT_EQ(lines.size(), before + 2);
    EXPECT_NE(lines[before].find("\"Level\""), std::string::npos) << lines[before];
    EXPECT_NE(lines[before + 1].find("\"colors\""), std::string::npos) << lines[before + 1];
    // Both stay as they are stored: the read explains, it does not repair.
    EXPECT_EQ(store().getString("Level", ""), "three");
    EXPECT_EQ(store().getInt("colors", -1), 7);
    // A right-typed value logs nothing.
    ASSERT_TRUE(store().setInt("Level", 4));
    EXPECT_EQ(gm->getLevelNumber(), 4);
    EXPECT_EQ(errors().size(), before + 2);
}

TEST_F(PersistedValues, KeysAreCaseSensitive) {
    ASSERT_TRUE(store().setInt("level", 12));
    EXPECT_EQ(gm->getLevelNumber(), 0);
    EXPECT_EQ(store().getInt("level", -1), 12);
}

TEST_F(PersistedValues, SkinGettersWriteTheSceneValueOnlyWhenMissing) {
    // The field now holds 5, but the getter still answers with the stored 1, so a present key wins
    // over the scene value.
    gm->playerSkinIndex = 0b101;
    EXPECT_EQ(gm->getPlayerSkinIndex(), 1);  // already stored at start-up
    stopGame();
    // A new data directory has no keys yet, so the second start has to write the scene values
    // itself.
    test_support::TempDir fresh{"fresh"};
    quorbel::SessionSettings s;
    s.dataDir = fresh.path();
    s.network = false;
    startGame(s);
    EXPECT_EQ(store().getInt("playerSkinIndex", -1), 1);
    EXPECT_EQ(store().getInt("playerIndex", -1), 0);
}

// With an even choice among three indexes, the chance that 200 draws miss one is about 3 ×
// (2/3)^200, so a failure here points to the choice and not to bad luck.
TEST_F(PersistedValues, ThemeChoiceVisitsEveryIndexOfTheStoredList) {
    gm->setColors(R"([{"background":"#111111"},{"background":"#222222"},{"background":"#333333"}])");
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        gm->chooseNextColor();
        ASSERT_GE(gm->colorIndex, 0);
        ASSERT_LT(gm->colorIndex, 3);
        EXPECT_EQ(store().getInt("colorIndex", -1), gm->colorIndex);
        seen.insert(gm->colorIndex);
    }
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(PersistedValues, ThemeChoiceKeepsTheIndexForEmptyOrUnreadableLists) {
    // The stored index and the field are both set to 4, which none of these lists could yield, so
    // a change to either would show.
    ASSERT_TRUE(store().setInt("colorIndex", 4));
    gm->colorIndex = 4;
    for (const char* list : {"[]", "", "not json", R"([{"background":5}])", R"({"a":1})"}) {
        gm->setColors(list);
        gm->chooseNextColor();
        EXPECT_EQ(gm->colorIndex, 4) << list;
        EXPECT_EQ(store().getInt("colorIndex", -1), 4) << list;
    }
    // A readable list moves the index off 4 again, which shows that the earlier lists were what
    // held it.
    gm->setColors(quorbel::Constant::defaultColors());
    gm->chooseNextColor();
    EXPECT_EQ(gm->colorIndex, 0);
}

// A full disk must not freeze the game: what the store refuses reads back for the session and
// is written as soon as the store takes writes again, or when the game ends.
TEST_F(PersistedValues, RefusedWritesReadBackAndAreSavedOnceThereIsRoom) {
    using Fault = engine::PreferencesStore::WriteFault;
    // Committed before the fault is set, so the file has an older value to keep when 5 is refused.
    gm->setLevelIncrement(4);
    ASSERT_TRUE(store().injectWriteFaultForTesting(Fault::ReadOnly));
    gm->setLevelIncrement(5);
    gm->setObstecleNumber({3, 7});
    EXPECT_EQ(store().getInt("LevelIncrement", -1), 4) << "the file keeps its last committed value";
    EXPECT_FALSE(store().has("obstecleNumber"));
    EXPECT_EQ(gm->getLevelIncrement(), 5);
    EXPECT_EQ(gm->getObstecleNumber(), (std::vector<int>{3, 7})) << "a retry of the level shows the same set";

    // Room again: the next write that succeeds takes the waiting ones with it.
    ASSERT_TRUE(store().injectWriteFaultForTesting(Fault::None));
    gm->setScore(60);
    EXPECT_EQ(store().getInt("LevelIncrement", -1), 5);
    EXPECT_EQ(store().getString("obstecleNumber", ""), "AQMAAAAHAAAA");
    EXPECT_EQ(store().getInt("score", -1), 60);

    // Refused with no later write: saved when the game ends.
    ASSERT_TRUE(store().injectWriteFaultForTesting(Fault::ReadOnly));
    // No setter runs after this one, so only the end of the game can save the 3.
    gm->setColorIndex(3);
    ASSERT_TRUE(store().injectWriteFaultForTesting(Fault::None));
    stopGame();
    engine::Log log;
    log.setSink({});
    // The game is closed by now, so the file is opened directly, which proves the value reached
    // the disk and not just memory.
    auto reopened = engine::PreferencesStore::open(dataDir(), log);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened.store().getInt("colorIndex", -1), 3);
}

// What belongs together reaches the file together: read back inside the group, stored in one
// transaction at its end, and, when the store refuses it, kept and written whole later.
TEST_F(PersistedValues, ValuesStoredTogetherReadBackAndAreWrittenWhole) {
    using Fault = engine::PreferencesStore::WriteFault;
    gm->storeTogether([&] {
        gm->setLevelNumber(45);
        EXPECT_EQ(gm->getLevelNumber(), 45);
        EXPECT_EQ(store().getInt("Level", -1), 0) << "nothing is written before the group ends";
        // The later value for the same key replaces the 45, so the group commits 40.
        gm->setLevelNumber(40);
        gm->setObstecleTotalNumber(10);
    });
    EXPECT_EQ(store().getInt("Level", -1), 40);
    EXPECT_EQ(store().getInt("obstecleTotalNumber", -1), 10);

    // Both values of the refused group must stay out of the file, then arrive together with the
    // next successful write, here setScore.
    ASSERT_TRUE(store().injectWriteFaultForTesting(Fault::ReadOnly));
    gm->storeTogether([&] {
        gm->setLevelNumber(41);
        gm->setObstecleTotalNumber(11);
    });
    EXPECT_EQ(store().getInt("Level", -1), 40);
    EXPECT_EQ(store().getInt("obstecleTotalNumber", -1), 10);
    EXPECT_EQ(gm->getLevelNumber(), 41);
    ASSERT_TRUE(store().injectWriteFaultForTesting(Fault::None));
    gm->setScore(60);
    EXPECT_EQ(store().getInt("Level", -1), 41);
    EXPECT_EQ(store().getInt("obstecleTotalNumber", -1), 11);
}

}  // namespace
