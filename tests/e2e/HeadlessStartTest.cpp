// The quorbel executable started headless on a data directory, as a player or support would.

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <fstream>
#include <map>

#include "platform/core/Log.hpp"
#include "platform/store/PreferencesStore.hpp"
#include "services/Constant.hpp"
#include "support/Process.hpp"
#include "support/TempDir.hpp"

namespace {

using test_support::runProcess;

// Every run and store reading in a test shares the one data folder, so a second run meets what the
// first left. A store opened by the test must be closed before the game starts, unless the test is
// about the store being in use.
class HeadlessStart : public ::testing::Test {
protected:
    test_support::ProcessResult quorbel(std::vector<std::string> args) {
        args.insert(args.begin(), {"--data-dir", data.path().string(), "--assets", QUORBEL_SOURCE_DIR "/assets"});
        return runProcess(QUORBEL_EXECUTABLE, args);
    }
    // Opens the store in the test's own process and returns a copy of the rows; the store is
    // closed again on return, so another run of the game can follow.
    std::vector<engine::StoreEntry> storedEntries() {
        engine::Log log;
        log.setSink({});
        auto opened = engine::PreferencesStore::open(data.path(), log);
        EXPECT_TRUE(opened.ok());
        // The check above is not fatal, since gtest's ASSERT can't be used in a function that
        // returns a value; a failed open therefore gives an empty list.
        return opened.ok() ? opened.store().entries() : std::vector<engine::StoreEntry>{};
    }
    test_support::TempDir data{"e2e"};
};

TEST_F(HeadlessStart, FirstRunStoresEverythingAndASecondRunChangesNothing) {
    const auto first = quorbel({"--headless", "--frames", "120", "--network", "on"});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const auto entries = storedEntries();
    // Looked up with at() below, so a missing key throws and fails the test rather than comparing
    // a default entry.
    std::map<std::string, engine::StoreEntry> byKey;
    for (const auto& e : entries) byKey[e.key] = e;
    EXPECT_EQ(byKey.count("obstecleNumber"), 0u);
    EXPECT_EQ(byKey.at("score").intValue, 50);
    EXPECT_EQ(byKey.at("obstecleTotalNumber").intValue, 9);
    EXPECT_EQ(byKey.at("playerSkinIndex").intValue, 1);
    // Compared byte for byte with the asset: the text must be stored as it came, not parsed and
    // written anew.
    EXPECT_EQ(byKey.at("colors").text, test_support::readWhole(QUORBEL_SOURCE_DIR "/assets/remote/colors.json"));
    EXPECT_EQ(byKey.at("appConfig").text, test_support::readWhole(QUORBEL_SOURCE_DIR "/assets/remote/app_config.json"));
    EXPECT_GE(quorbel::Constant::readColorList(byKey.at("colors").text).colors.size(), 8u);

    const auto second = quorbel({"--headless", "--frames", "120", "--network", "on"});
    ASSERT_EQ(second.exitCode, 0) << second.err;
    // Compares the whole list, not just the keys checked above, so a row added, dropped or altered
    // by the second run shows.
    EXPECT_EQ(storedEntries(), entries);
}

TEST_F(HeadlessStart, DumpStorePrintsSortedTypedLines) {
    // With the network off the store keeps the built-in colours, which the last check of this test
    // relies on.
    ASSERT_EQ(quorbel({"--headless", "--frames", "5", "--network", "off"}).exitCode, 0);
    const auto dump = quorbel({"--dump-store"});
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    std::istringstream lines(dump.out);
    std::string line;
    std::vector<std::string> keys;
    while (std::getline(lines, line)) keys.push_back(line.substr(0, line.find(' ')));
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    // The newline in front ties the match to a whole line, and holds because "colors" sorts before
    // "score".
    EXPECT_NE(dump.out.find("\n\"score\" int 50\n"), std::string::npos) << dump.out;
    // The built-in list, leading blank and CR LF included, as a JSON string.
    EXPECT_NE(dump.out.find("\"colors\" text \" [\\r\\n    {\\r\\n      \\\"background\\\": \\\"#5CDB95\\\""),
              std::string::npos);
}

/// Every file under `dir` with its bytes, to tell that nothing changed.
std::map<std::string, std::string> snapshot(const std::filesystem::path& dir) {
    // Folders get a marker as their content, so even a new empty one makes two snapshots differ.
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
        files[e.path().string()] = e.is_regular_file() ? test_support::readWhole(e.path()) : "<dir>";
    }
    return files;
}

TEST_F(HeadlessStart, DumpStoreOnlyReadsAndShowsEveryRowWithItsKeyQuoted) {
    {
        // The inner scope closes the store before the file is opened directly through SQLite
        // below.
        engine::Log log;
        log.setSink({});
        auto opened = engine::PreferencesStore::open(data.path(), log);
        ASSERT_TRUE(opened.ok());
        ASSERT_TRUE(opened.store().setInt("score", 7));
        ASSERT_TRUE(opened.store().setString("two\nlines", "a\"b"));
        ASSERT_TRUE(opened.store().setInt("huge", 5));
    }
    {
        // Rows no game writes: a real, a blob, an integer beyond 32 bits.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((data / "prefs.sqlite").c_str(), &db), SQLITE_OK);
        // No column list, so the table must have exactly two columns, key and value. "huge" went
        // in as 5 and is raised here to 9000000000, beyond the 32-bit maximum of 2147483647.
        ASSERT_EQ(sqlite3_exec(db,
                               "INSERT INTO preferences VALUES ('pi', 3.5), ('raw', x'00ff'); "
                               "UPDATE preferences SET value = 9000000000 WHERE key = 'huge'",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK)
            << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
    // Taken after both connections are closed, so the test's own writes can't count as the dump's.
    const auto before = snapshot(data.path());
    const auto dump = quorbel({"--dump-store"});
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    // The whole output is pinned: rows in key order, the blob in hex, and the newline inside a key
    // escaped so that each row stays on one line.
    EXPECT_EQ(dump.out,
              "\"huge\" int 9000000000\n"
              "\"pi\" real 3.5\n"
              "\"raw\" blob 00ff\n"
              "\"score\" int 7\n"
              "\"two\\nlines\" text \"a\\\"b\"\n");
    EXPECT_EQ(snapshot(data.path()), before) << "the dump wrote to the data directory";

    // No store at all: nothing to print, and nothing made.
    test_support::TempDir empty{"dump-empty"};
    // Bypasses the fixture's helper, which would pass the filled data folder.
    const auto none = runProcess(QUORBEL_EXECUTABLE, {"--data-dir", (empty / "never").string(), "--dump-store"});
    EXPECT_EQ(none.exitCode, 0) << none.err;
    EXPECT_EQ(none.out, "");
    EXPECT_FALSE(std::filesystem::exists(empty / "never"));

    // A file that is not a store is left where it is.
    { std::ofstream(empty / "prefs.sqlite") << "a shopping list"; }
    const auto junk = runProcess(QUORBEL_EXECUTABLE, {"--data-dir", empty.path().string(), "--dump-store"});
    // 1 for a file that can't be read as a store, as against 2 for one in use.
    EXPECT_EQ(junk.exitCode, 1);
    EXPECT_EQ(test_support::readWhole(empty / "prefs.sqlite"), "a shopping list");
    // Still one entry in the folder: the dump neither sets the file aside nor makes anything
    // beside it, unlike a start of the game.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(empty.path()), {}), 1);
}

TEST_F(HeadlessStart, DumpStoreOfARunningGameSaysInUse) {
    engine::Log log;
    log.setSink({});
    // `held` lives to the end of the test, so the store stays open while the dump runs.
    auto held = engine::PreferencesStore::open(data.path(), log);
    ASSERT_TRUE(held.ok());
    ASSERT_TRUE(held.store().setInt("score", 1));
    const auto dump = quorbel({"--dump-store"});
    EXPECT_EQ(dump.exitCode, 2) << dump.err;
    EXPECT_NE(dump.err.find("in use"), std::string::npos) << dump.err;
}

TEST_F(HeadlessStart, StoreHeldByAnotherGameGivesOneLineAndCodeTwo) {
    engine::Log log;
    log.setSink({});
    // Nothing is written here: holding the store open is enough to turn the game away.
    auto held = engine::PreferencesStore::open(data.path(), log);
    ASSERT_TRUE(held.ok());
    const auto run = quorbel({"--headless", "--frames", "10"});
    EXPECT_EQ(run.exitCode, 2);
    // One newline in the whole error output means a single message, with no further log lines
    // around it.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find("in use"), std::string::npos) << run.err;
}

TEST_F(HeadlessStart, AStoreThatIsNotAStoreIsMovedAsideAndTheGameStarts) {
    {
        std::ofstream junk(data / "prefs.sqlite", std::ios::binary);
        junk << "this is not a database, it is a shopping list";
    }
    const auto run = quorbel({"--headless", "--frames", "10", "--network", "off"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    bool movedAside = false;
    for (const auto& f : std::filesystem::directory_iterator(data.path())) {
        // Only the beginning of the name is fixed, so whatever follows it is left open.
        if (f.path().filename().string().starts_with("prefs.sqlite.corrupt")) {
            movedAside = true;
            // The message must give the new name, so that the player can find the old file.
            EXPECT_NE(run.err.find(f.path().filename().string()), std::string::npos) << run.err;
        }
    }
    EXPECT_TRUE(movedAside);
    // Opening succeeds and finds rows, so a working store has taken the junk file's place.
    EXPECT_FALSE(storedEntries().empty());
}

TEST_F(HeadlessStart, TheDataFolderItMakesIsThePlayersAlone) {
    // A folder that exists keeps its mode; the ones the game makes are private to the player.
    std::filesystem::permissions(data.path(), std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                                  std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                                                  std::filesystem::perms::others_exec);
    // Two missing levels, so the mode of the parent made on the way is tested as well as that of
    // the folder asked for.
    const std::filesystem::path made = data.path() / "share" / "quorbel";
    const auto run = runProcess(QUORBEL_EXECUTABLE, {"--data-dir", made.string(), "--assets", QUORBEL_SOURCE_DIR "/assets",
                                                     "--headless", "--frames", "2", "--network", "off"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The mask drops the set-id and sticky bits; a set-group-id bit inherited from the parent
    // folder would otherwise upset the comparison.
    const auto mode = [](const std::filesystem::path& p) {
        return std::filesystem::status(p).permissions() & std::filesystem::perms::all;
    };
    EXPECT_EQ(mode(made), std::filesystem::perms::owner_all);
    EXPECT_EQ(mode(made.parent_path()), std::filesystem::perms::owner_all);
    // The folder was opened to group and others above, so an owner-only mode here would mean the
    // game had tightened a folder it did not make.
    EXPECT_NE(mode(data.path()), std::filesystem::perms::owner_all);
    EXPECT_TRUE(std::filesystem::exists(made / "prefs.sqlite"));
}

TEST_F(HeadlessStart, HelpAndBadOptions) {
    const auto help = quorbel({"--help-all"});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* option : {"--headless", "--frames", "--data-dir", "--database-url", "--seed", "--dump-store", "--mute"}) {
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    }
    // Only failure is asked for, not a particular code: first a value that is no number, then an
    // unknown option.
    EXPECT_NE(quorbel({"--frames", "many"}).exitCode, 0);
    EXPECT_NE(quorbel({"--no-such-option"}).exitCode, 0);
}

}  // namespace
