// The store as other tools and a careless player may leave it, through the executable: a
// trigger another program added to prefs.sqlite, the store shared with a second data folder by
// a hard link while a game plays on it, and --dump-store pointed at a data folder or a store
// that is not what it should be.

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <functional>

#include "support/Process.hpp"
#include "support/TempDir.hpp"

namespace {

namespace fs = std::filesystem;
using test_support::lines;
using test_support::ProcessResult;
using test_support::ProcessSettings;

// Every check here goes through a child process working on a data folder under the test's own
// scratch directory, and is judged by exit code, printed lines and what the store then holds.
// Apart from the strange-store cases, each test first plays one headless frame so that the game
// itself creates prefs.sqlite and its preferences table. The sql() helper or a raw SQLite
// connection then alters that file between runs, and a later run of the executable has to cope
// with the result.
class HostileStore : public ::testing::Test {
protected:
    ProcessResult quorbel(const fs::path& data, std::vector<std::string> args, const ProcessSettings& settings = {}) {
        args.insert(args.begin(), {"--network", "off", "--data-dir", data.string(), "--assets", QUORBEL_SOURCE_DIR "/assets"});
        return test_support::runProcess(QUORBEL_EXECUTABLE, args, settings);
    }

    /// Runs `sql` on the store in `data` as another tool would; the text of column 0 of its
    /// first row.
    static std::string sql(const fs::path& data, const std::string& statement) {
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open((data / "prefs.sqlite").c_str(), &db), SQLITE_OK);
        std::string first;
        char* error = nullptr;
        // SQLite takes a plain function pointer, so the lambda captures nothing and gets `first`
        // through the void pointer. Once a non-empty value is held, later rows leave it alone, and
        // a NULL column is skipped. Returning 0 keeps the statements going; anything else would
        // abort them.
        const auto row = [](void* out, int columns, char** values, char**) {
            auto* text = static_cast<std::string*>(out);
            if (text->empty() && columns > 0 && values[0] != nullptr) *text = values[0];
            return 0;
        };
        EXPECT_EQ(sqlite3_exec(db, statement.c_str(), row, &first, &error), SQLITE_OK) << (error ? error : "");
        // The message belongs to SQLite's allocator and is already streamed above; freeing null
        // does nothing. The connection is closed before returning, so it holds no lock when the
        // next game run opens the store.
        sqlite3_free(error);
        sqlite3_close(db);
        return first;
    }

    test_support::TempDir scratch{"hostile-store"};
};

TEST_F(HostileStore, AForeignTriggerIsRemovedWithOneLineBeforeItCanTouchTheProgress) {
    const fs::path data = scratch / "data";
    ASSERT_EQ(quorbel(data, {"--headless", "--frames", "1"}).exitCode, 0);
    // The score goes in before the triggers exist, so neither can alter the 500. Left in place,
    // "stamp" would zero every value after any insert and the other would empty the table after
    // any update. The line break in the second name is real, to see how the game prints it.
    sql(data, "INSERT INTO preferences (key, value) VALUES ('score', 500) "
              "ON CONFLICT (key) DO UPDATE SET value = excluded.value;"
              "CREATE TRIGGER \"wipe\nall\" AFTER UPDATE ON preferences BEGIN DELETE FROM preferences; END;"
              "CREATE TRIGGER stamp AFTER INSERT ON preferences BEGIN UPDATE preferences SET value = 0; END;");

    // A credited level writes the balance, the level and more.
    const ProcessResult run = quorbel(data, {"--headless", "--autoplay", "--levels", "1", "--seed", "1"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::string> named;
    for (const std::string& line : lines(run.err)) {
        if (line.find("triggers") != std::string::npos) named.push_back(line);
    }
    // One line has to name both triggers. The name's line break must appear as the text \x0a,
    // since printed raw it would split the message in two.
    ASSERT_EQ(named.size(), 1u) << run.err;
    EXPECT_NE(named[0].find("'stamp'"), std::string::npos) << named[0];
    EXPECT_NE(named[0].find("'wipe\\x0aall'"), std::string::npos) << named[0];
    EXPECT_EQ(sql(data, "SELECT count(*) FROM sqlite_schema WHERE type = 'trigger'"), "0");
    // More than 500 shows both that the planted balance survived and that the level's credit was
    // added to it. A wiped table would give an empty text, on which stoi throws.
    EXPECT_GT(std::stoi(sql(data, "SELECT value FROM preferences WHERE key = 'score'")), 500);
    EXPECT_EQ(sql(data, "SELECT value FROM preferences WHERE key = 'Level'"), "1");
}

TEST_F(HostileStore, AnAutoplayWithTheBalanceAtItsLimitFinishesItsLevels) {
    const fs::path data = scratch / "data";
    ASSERT_EQ(quorbel(data, {"--headless", "--frames", "1"}).exitCode, 0);
    // 2147483647 is the largest 32-bit int, so adding any credit would overflow. The balance must
    // stay exactly there while Level still advances to 2.
    sql(data, "INSERT INTO preferences (key, value) VALUES ('score', 2147483647) "
              "ON CONFLICT (key) DO UPDATE SET value = excluded.value");
    const ProcessResult run = quorbel(data, {"--headless", "--autoplay", "--levels", "2", "--seed", "1"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    int finished = 0;
    // The comparison adds 1 for each line that reports a finished level, so two levels must give
    // 2.
    for (const std::string& line : lines(run.out)) finished += line.find(" result=finished ") != std::string::npos;
    EXPECT_EQ(finished, 2) << run.out << run.err;
    EXPECT_EQ(sql(data, "SELECT value FROM preferences WHERE key = 'score'"), "2147483647");
    EXPECT_EQ(sql(data, "SELECT value FROM preferences WHERE key = 'Level'"), "2");
}

TEST_F(HostileStore, AStoreHardLinkedIntoASecondFolderIsInUseWhileAGamePlaysOnIt) {
    const fs::path first = scratch / "first";
    const fs::path second = scratch / "second";
    ASSERT_EQ(quorbel(first, {"--headless", "--frames", "1"}).exitCode, 0);
    fs::create_directories(second);
    // Both names now lead to the same file, so a check that compares only folders or paths would
    // see two unrelated stores.
    fs::create_hard_link(first / "prefs.sqlite", second / "prefs.sqlite");

    ProcessResult meanwhile;
    ProcessSettings playing;
    playing.timeoutSeconds = 120;
    playing.signalAfterMs = 2000;  // the first game has opened its store and written to it
    // The second game runs to its end before the signal is sent, so it meets the store while the
    // first still holds it. Its result lands in `meanwhile`, which outlives the callback.
    playing.act = [&](pid_t pid) {
        meanwhile = quorbel(second, {"--headless", "--frames", "1"});
        ::kill(pid, SIGTERM);
    };
    // No frame count is given, so SIGTERM is what ends this game, and it must still exit with 0.
    const ProcessResult played = quorbel(first, {"--headless"}, playing);
    EXPECT_EQ(played.exitCode, 0) << played.err;
    EXPECT_EQ(meanwhile.exitCode, 2) << meanwhile.err;
    EXPECT_EQ(lines(meanwhile.err).size(), 1u) << meanwhile.err;
    EXPECT_NE(meanwhile.err.find("in use"), std::string::npos) << meanwhile.err;
}

// Each case builds in a subfolder of its own, because all of them share one scratch directory.
struct StrangeStore {
    const char* name;
    std::function<fs::path(const fs::path& scratch)> make;  // the data folder to dump
    const char* named;                                      // what the one line says it is
};

TEST_F(HostileStore, DumpingAStoreThatIsNoStoreSaysWhatItIsInOneLine) {
    const std::vector<StrangeStore> cases = {
        {"a data folder that is a file",
         [](const fs::path& s) {
             std::ofstream(s / "file") << "x";
             return s / "file";
         },
         "is a regular file, not a folder"},
        {"a store that is a folder",
         [](const fs::path& s) {
             fs::create_directories(s / "folder" / "prefs.sqlite");
             return s / "folder";
         },
         "is a folder, not the game's store"},
        {"a store linked to /dev/zero",
         [](const fs::path& s) {
             fs::create_directories(s / "zero");
             // Reading this device never reaches an end, so the kind of file has to be noticed
             // before its content is read.
             fs::create_symlink("/dev/zero", s / "zero" / "prefs.sqlite");
             return s / "zero";
         },
         "is a character device"},
        {"a store that is a FIFO",
         [](const fs::path& s) {
             fs::create_directories(s / "fifo");
             ::mkfifo((s / "fifo" / "prefs.sqlite").c_str(), 0600);
             return s / "fifo";
         },
         "is a FIFO"},
    };
    for (const StrangeStore& c : cases) {
        SCOPED_TRACE(c.name);
        ProcessSettings settings;
        // Opening a FIFO that has no writer can block forever, hence a short limit.
        settings.timeoutSeconds = 30;
        const ProcessResult run = quorbel(c.make(scratch.path()), {"--dump-store"}, settings);
        EXPECT_EQ(run.exitCode, 1) << run.err;
        EXPECT_EQ(lines(run.err).size(), 1u) << run.err;
        EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

TEST_F(HostileStore, DumpingReadsTheStoreInPlaceWithNoTemporaryFolderAndTouchesNothing) {
    const fs::path data = scratch / "data";
    ASSERT_EQ(quorbel(data, {"--headless", "--frames", "1"}).exitCode, 0);
    // Directory order is unspecified, so the names are sorted to make two listings comparable. A
    // journal, log or copy left by the dump would show up as an extra name.
    const auto listing = [&] {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(data)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    const auto before = listing();
    ProcessSettings noTemporary;
    // A folder no one may make anything in, root included.
    noTemporary.add = {"TMPDIR=/proc"};
    const ProcessResult run = quorbel(data, {"--dump-store"}, noTemporary);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("\"score\" int 50"), std::string::npos) << run.out;
    EXPECT_EQ(listing(), before);
}

TEST_F(HostileStore, DumpingWhatAKilledGameLeftReadsItsLogAndLeavesNothingBehind) {
    const fs::path data = scratch / "data";
    const fs::path killed = scratch / "killed";
    ASSERT_EQ(quorbel(data, {"--headless", "--frames", "1"}).exitCode, 0);
    // A write still in the write-ahead log when the process died: the files as they were then.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((data / "prefs.sqlite").c_str(), &db), SQLITE_OK);
    // With automatic checkpoints off, the 777 stays in the log and the main file keeps the old
    // score.
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0;"
                               "UPDATE preferences SET value = 777 WHERE key = 'score'",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    fs::create_directories(killed);
    // Copied while the connection is open, because closing the last one would move the log into
    // the main file and delete it.
    for (const char* name : {"prefs.sqlite", "prefs.sqlite-wal"}) fs::copy_file(data / name, killed / name);
    sqlite3_close(db);
    ASSERT_GT(fs::file_size(killed / "prefs.sqlite-wal"), 0u) << "the write is not in the log alone";
    const auto listing = [&] {
        std::vector<std::pair<std::string, std::uintmax_t>> files;
        // Sizes are compared too, so a log emptied by the dump is noticed even if its name
        // remains.
        for (const auto& e : fs::directory_iterator(killed)) files.emplace_back(e.path().filename(), e.file_size());
        std::sort(files.begin(), files.end());
        return files;
    };
    const auto before = listing();
    const ProcessResult run = quorbel(killed, {"--dump-store"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // 777 can only come from the log; a dump of the main file alone would print the earlier score.
    EXPECT_NE(run.out.find("\"score\" int 777"), std::string::npos) << run.out;
    EXPECT_EQ(listing(), before);
}

}  // namespace
