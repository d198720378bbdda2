// The quorbel executable started headless on a data directory, as a player or support would.

#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/Log.hpp"
#include "platform/store/PreferencesStore.hpp"
#include "services/Constant.hpp"
#include "support/Process.hpp"
#include "support/TempDir.hpp"

namespace {

using test_support::runProcess;

// GoogleTest builds a new fixture object for each test, so tests do not share a directory, while
// the runs within one test do.
class HeadlessStart : public ::testing::Test {
protected:
    // Adds only the directories. Tests pass --headless and the network mode themselves, because
    // --help and --dump-store are run without them.
    test_support::ProcessResult quorbel(std::vector<std::string> args) {
        args.insert(args.begin(), {"--data-dir", data.path().string(), "--assets", QUORBEL_SOURCE_DIR "/assets"});
        return runProcess(QUORBEL_EXECUTABLE, args);
    }
    // Reads the store directly, in the test process. The game must have exited first, since a
    // store that is held elsewhere cannot be opened.
    std::vector<engine::StoreEntry> storedEntries() {
        engine::Log log;
        log.setSink({});
        auto opened = engine::PreferencesStore::open(data.path(), log);
        // ASSERT_TRUE cannot be used in a function that returns a value, so a failed open is
        // recorded here and an empty list is returned below.
        EXPECT_TRUE(opened.ok());
        return opened.ok() ? opened.store().entries() : std::vector<engine::StoreEntry>{};
    }
    test_support::TempDir data{"e2e"};
};

TEST_F(HeadlessStart, FirstRunStoresEverythingAndASecondRunChangesNothing) {
    const auto first = quorbel({"--headless", "--frames", "120", "--network", "on"});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const auto entries = storedEntries();
    std::map<std::string, engine::StoreEntry> byKey;
    // Indexed by key for the lookups below; at() throws on a missing key, which fails the test.
    for (const auto& e : entries) byKey[e.key] = e;
    EXPECT_EQ(byKey.count("obstecleNumber"), 0u);
    EXPECT_EQ(byKey.at("score").intValue, 50);
    EXPECT_EQ(byKey.at("obstecleTotalNumber").intValue, 9);
    EXPECT_EQ(byKey.at("playerSkinIndex").intValue, 1);
    // The stored text has to equal the asset file byte for byte, with no reformatting on the way
    // in.
    EXPECT_EQ(byKey.at("colors").text, test_support::readWhole(QUORBEL_SOURCE_DIR "/assets/remote/colors.json"));
    EXPECT_EQ(byKey.at("appConfig").text, test_support::readWhole(QUORBEL_SOURCE_DIR "/assets/remote/app_config.json"));
    EXPECT_GE(quorbel::Constant::readColorList(byKey.at("colors").text).colors.size(), 8u);

    // Same directory again, so this start finds the values of the first run. Comparing the full
    // entry lists catches added, removed and altered entries alike.
    const auto second = quorbel({"--headless", "--frames", "120", "--network", "on"});
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(storedEntries(), entries);
}

// The short first run creates the store that the dump then prints.
TEST_F(HeadlessStart, DumpStorePrintsSortedTypedLines) {
    ASSERT_EQ(quorbel({"--headless", "--frames", "5", "--network", "off"}).exitCode, 0);
    const auto dump = quorbel({"--dump-store"});
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    std::istringstream lines(dump.out);
    std::string line;
    std::vector<std::string> keys;
    while (std::getline(lines, line)) keys.push_back(line.substr(0, line.find(' ')));
    // Keys are compared as plain strings, so the order is by byte value and upper case comes
    // before lower case.
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    // The newlines on both sides make this a whole-line match, so a longer key ending in "score"
    // or a value such as 500 would not pass.
    EXPECT_NE(dump.out.find("\nscore int 50\n"), std::string::npos);
    // The built-in list, leading blank and CR LF included, as a JSON string.
    EXPECT_NE(dump.out.find("colors text \" [\\r\\n    {\\r\\n      \\\"background\\\": \\\"#5CDB95\\\""), std::string::npos);
}

TEST_F(HeadlessStart, StoreHeldByAnotherGameGivesOneLineAndCodeTwo) {
    engine::Log log;
    log.setSink({});
    // This object must stay alive until the game has exited: it is what keeps the store in use.
    auto held = engine::PreferencesStore::open(data.path(), log);
    ASSERT_TRUE(held.ok());
    const auto run = quorbel({"--headless", "--frames", "10"});
    // Code 2 sets a store in use apart from the code 1 that other failures give.
    EXPECT_EQ(run.exitCode, 2);
    // Counting newlines checks that the error is a single complete line.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find("in use"), std::string::npos) << run.err;
}

TEST_F(HeadlessStart, AStoreThatIsNotAStoreIsMovedAsideAndTheGameStarts) {
    {
        // The block closes the stream, so the junk is on disk before the game starts.
        std::ofstream junk(data / "prefs.sqlite", std::ios::binary);
        junk << "this is not a database, it is a shopping list";
    }
    const auto run = quorbel({"--headless", "--frames", "10", "--network", "off"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    bool movedAside = false;
    for (const auto& f : std::filesystem::directory_iterator(data.path())) {
        // Only the start of the new name is fixed here. Whatever follows it, the full name must
        // appear in the error output so that a player can find the old file.
        if (f.path().filename().string().starts_with("prefs.sqlite.corrupt")) {
            movedAside = true;
            EXPECT_NE(run.err.find(f.path().filename().string()), std::string::npos) << run.err;
        }
    }
    EXPECT_TRUE(movedAside);
    // The game must also have put a working store with values in place of the junk.
    EXPECT_FALSE(storedEntries().empty());
}

TEST_F(HeadlessStart, HelpAndBadOptions) {
    const auto help = quorbel({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* option : {"--headless", "--frames", "--data-dir", "--database-url", "--seed", "--dump-store"}) {
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    }
    // A value that is not a number and an unknown option must both be refused, not ignored.
    EXPECT_NE(quorbel({"--frames", "many"}).exitCode, 0);
    EXPECT_NE(quorbel({"--no-such-option"}).exitCode, 0);
}

// A refused URL must not stop the game. The run ends with code 0, the colors stay the built-in
// list, and no appConfig entry is written because nothing was fetched.
TEST_F(HeadlessStart, UnacceptedDatabaseUrlKeepsTheStoredThemes) {
    const auto run = quorbel({"--headless", "--frames", "30", "--network", "on", "--database-url", "http://example.com/db/"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    for (const auto& e : storedEntries()) {
        if (e.key == "colors") {
            EXPECT_EQ(e.text, quorbel::Constant::defaultColors());
        }
        EXPECT_NE(e.key, "appConfig");
    }
}

}  // namespace
