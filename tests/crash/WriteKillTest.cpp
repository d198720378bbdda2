// A level change, a skin purchase, a best run with its ghost and a daily result with its prize,
// each killed just before every single write it makes, in turn: after every kill the store
// holds all of the change or none of it.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "crash/GameProcess.hpp"
#include "crash/StoreCheck.hpp"
#include "support/TempDir.hpp"

namespace {

using Values = std::map<std::string, std::string>;

/// The values of `keys` in the store of `directory`, as text ("" when missing).
Values readValues(const std::filesystem::path& directory, const std::vector<std::string>& keys) {
    Values out;
    sqlite3* db = nullptr;
    const std::string file = (directory / "prefs.sqlite").string();
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return out;
    }
    for (const std::string& key : keys) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, "SELECT value FROM preferences WHERE key = ?1", -1, &s, nullptr);
        sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        out[key] = sqlite3_step(s) == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(s, 0)) : "";
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return out;
}

class WriteKills : public ::testing::Test {
protected:
    /// Runs the change once with a kill before write `n` (0: no kill); true if it was killed.
    bool runKilledAt(const std::filesystem::path& dir, const std::string& mode, long n) {
        if (n > 0) ::setenv("QUORBEL_STORE_KILL_AT_WRITE", std::to_string(n).c_str(), 1);
        crash_test::GameProcess game(QUORBEL_STORE_CHANGE, {dir.string(), mode}, dir.parent_path() / "out.txt",
                                     dir.parent_path() / "err.txt");
        ::unsetenv("QUORBEL_STORE_KILL_AT_WRITE");
        EXPECT_TRUE(game.waitFor(std::chrono::seconds(60)));
        if (game.exitCode() == 0) return false;
        EXPECT_EQ(game.exitCode(), -1) << "the change failed instead of being killed";
        return true;
    }
    void prepare(const std::filesystem::path& dir, int level, int score) {
        std::filesystem::remove_all(dir);
        crash_test::GameProcess game(QUORBEL_STORE_CHANGE, {dir.string(), "prepare", std::to_string(level),
                                                            std::to_string(score)},
                                     dir.parent_path() / "out.txt", dir.parent_path() / "err.txt");
        ASSERT_TRUE(game.waitFor(std::chrono::seconds(60)));
        ASSERT_EQ(game.exitCode(), 0);
    }
    /// Kills the change before each of its writes in turn, checking the store after each.
    void killAtEveryWrite(int level, int score, const std::string& mode, const std::vector<std::string>& keys) {
        const std::filesystem::path prepared = work_.path() / "prepared";
        prepare(prepared, level, score);
        // The change made without a kill gives the values it stores.
        const std::filesystem::path whole = work_.path() / "whole";
        std::filesystem::remove_all(whole);
        std::filesystem::copy(prepared, whole);
        ASSERT_FALSE(runKilledAt(whole, mode, 0));
        const Values after = readValues(whole, keys);
        const Values before = readValues(prepared, keys);
        ASSERT_NE(after.at(keys.front()), before.at(keys.front())) << "the change changed nothing";
        // Before write 1, 2, ... until a run makes every write it has and ends by itself.
        int killed = 0;
        bool ranThrough = false;
        for (long n = 1; n < 200 && !ranThrough; ++n) {
            const std::filesystem::path dir = work_.path() / "killed";
            std::filesystem::remove_all(dir);
            std::filesystem::copy(prepared, dir);
            ranThrough = !runKilledAt(dir, mode, n);
            const Values got = readValues(dir, keys);
            const crash_test::StoreReading reading = crash_test::readStore(dir);
            EXPECT_TRUE(reading.readable) << "killed before write " << n << ": " << reading.problem;
            if (ranThrough) {
                EXPECT_EQ(got, after) << "the last write was not the change";
                break;
            }
            ++killed;
            if (got == after) continue;
            // Not the whole change, so none of it. The level's obstacle set is also drawn on
            // its first frame, before the change: it is not compared with the prepared store.
            for (const std::string& key : keys) {
                if (key == "obstecleNumber") continue;
                EXPECT_EQ(got.at(key), before.at(key)) << "killed before write " << n << ": only part of the change";
            }
        }
        EXPECT_TRUE(ranThrough);
        EXPECT_GT(killed, 2);
    }

    test_support::TempDir work_{"write-kills"};
};

TEST_F(WriteKills, ALevelChangeIsStoredWholeOrNotAtAll) {
    killAtEveryWrite(12, 50, "level", {"Level", "LevelIncrement", "obstecleTotalNumber", "obstecleNumber", "colorIndex"});
}

TEST_F(WriteKills, AChangePastTheLastLevelNeverStoresALevelWithoutAScene) {
    killAtEveryWrite(44, 50, "level", {"Level", "LevelIncrement", "obstecleTotalNumber", "obstecleNumber", "colorIndex"});
}

TEST_F(WriteKills, ABestRunIsStoredWithItsGhostOrNotAtAll) {
    // Killed before the obstacle set the level draws, then before each of the two rows.
    killAtEveryWrite(0, 50, "best", {"progress.best", "ghost.0"});
}

TEST_F(WriteKills, ADailyResultIsStoredWithItsStreakAndPrizeOrNotAtAll) {
    killAtEveryWrite(0, 50, "daily", {"daily.date", "daily.ghost", "daily.paid", "daily.streak", "score"});
}

TEST_F(WriteKills, ASkinPurchaseIsStoredWholeOrNotAtAll) {
    killAtEveryWrite(0, 1000, "buy", {"score", "playerSkinIndex", "playerIndex"});
}

}  // namespace
