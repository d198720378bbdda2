/*
 * Exercises the preferences store against real files in a temporary directory: values and keys,
 * opening good and damaged files, the single-instance lock, refused writes, and a writer process
 * killed with SIGKILL. The usual path is to write through one store, let it go out of scope so the
 * file is closed and the lock released, then open again and compare values, files moved aside and
 * log lines. That scoping matters, because a second open of the same directory fails while the
 * first store lives. Damaged files are made with the raw byte helpers or plain SQLite calls while
 * no store is open. The process tests fork a child that leaves through _exit or a signal and never
 * returns into the test framework.
 */
#include "platform/store/PreferencesStore.hpp"

#include "platform/core/Log.hpp"
#include "support/TempDir.hpp"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::Log;
using engine::LogLevel;
using engine::PreferencesStore;
using engine::StoreEntry;
using engine::StoreOpenErrorKind;
using engine::StoreValueKind;
using test_support::TempDir;

// Reads in binary so that the bytes compare exactly. A file that can't be opened gives an empty
// string, the same as an empty file, which is why several callers check the size before relying on
// the content.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces the whole content. The stream is closed on return, so a store opened next sees all the
// bytes.
void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

/// prefix + number, e.g. named("key", 3) == "key3".
std::string named(std::string_view prefix, std::size_t number) {
    std::string out(prefix);
    out.append(std::to_string(number));
    return out;
}

// The fixed seed makes the bytes the same on every run; different seeds give the tests contents
// they can tell apart.
std::string randomBytes(std::size_t size, unsigned seed) {
    std::mt19937 rng(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(rng() & 0xff);
    return bytes;
}

/// The files the store moved aside (the main files, not their -wal/-shm/-journal).
std::vector<fs::path> movedAside(const fs::path& dir) {
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(dir)) {
        std::string name = entry.path().filename().string();
        // rfind with position 0 can only match at the start, so this is a prefix test that doesn't
        // search the rest of the name.
        if (name.rfind("prefs.sqlite.corrupt-", 0) != 0) continue;
        if (name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal")) continue;
        out.push_back(entry.path());
    }
    // Directory iteration has no defined order; sorting makes indexes into the result repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

/// Runs SQL on a database file directly (to make alien or newer files).
void runSql(const fs::path& file, const char* sql) {
    // The message is copied before SQLite's buffer is freed, and the database is closed before the
    // result is asserted, so a failing statement leaves no connection open. Closing also means
    // that the caller can read or rename the finished file straight away. A failed ASSERT here
    // leaves only this helper; the calling test goes on.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    std::string message = error != nullptr ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// Gives each test its own directory and log. Stores are locals of the test bodies, so they are
// closed before these members are destroyed. The log gets an empty sink, and the tests read what
// was written through its recorded lines.
class PreferencesStoreTest : public ::testing::Test {
protected:
    PreferencesStoreTest() { log.setSink({}); }

    PreferencesStore openStore() {
        // EXPECT is used because ASSERT can't be used in a function that returns a value. The
        // store is moved out of the result, so the caller becomes the owner of the connection and
        // the lock, and the end of the caller's scope releases both.
        auto result = PreferencesStore::open(dir.path(), log);
        EXPECT_TRUE(result.ok()) << result.error().message;
        return std::move(result.store());
    }

    fs::path file() const { return PreferencesStore::filePath(dir.path()); }

    /// Makes a closed store holding `count` keys with texts long enough to span many pages.
    void makeStoreWithEntries(int count) {
        // The store is local, so it is closed on return and the file may then be cut or
        // overwritten. Texts are 100 equal letters that cycle through the alphabet: key27 gets 27
        // % 26 = 1, a run of 'b'.
        PreferencesStore store = openStore();
        for (int i = 0; i < count; ++i) {
            ASSERT_TRUE(store.setString(named("key", i), std::string(100, static_cast<char>('a' + i % 26))));
        }
    }

    TempDir dir{"store"};
    Log log;
};

// --- values ----------------------------------------------------------------------------------

TEST_F(PreferencesStoreTest, RoundTripsIntsAndTexts) {
    // The fallbacks (-1 and "?") differ from the values stored, so a lost value can't pass for a
    // stored one. This matters most for zero and the empty text, which must not be taken as
    // missing.
    PreferencesStore store = openStore();
    EXPECT_TRUE(store.setInt("level", 7));
    EXPECT_TRUE(store.setInt("min", INT_MIN));
    EXPECT_TRUE(store.setInt("max", INT_MAX));
    EXPECT_TRUE(store.setInt("zero", 0));
    EXPECT_TRUE(store.setString("name", "Ada"));
    EXPECT_TRUE(store.setString("empty", ""));
    EXPECT_TRUE(store.setInt("", 5));  // the empty key is a key like any other

    EXPECT_EQ(store.getInt("level", -1), 7);
    EXPECT_EQ(store.getInt("min", -1), INT_MIN);
    EXPECT_EQ(store.getInt("max", -1), INT_MAX);
    EXPECT_EQ(store.getInt("zero", -1), 0);
    EXPECT_EQ(store.getString("name", "?"), "Ada");
    EXPECT_EQ(store.getString("empty", "?"), "");
    EXPECT_TRUE(store.has("empty"));
    EXPECT_EQ(store.getInt("", -1), 5);

    EXPECT_TRUE(store.setInt("level", 8));
    EXPECT_EQ(store.getInt("level", -1), 8);
    EXPECT_TRUE(log.linesOf(LogLevel::Error).empty());
}

// Three spellings of one word must live side by side as three entries, and a fourth spelling that
// was never written must not find any of them.
TEST_F(PreferencesStoreTest, KeysAreCaseSensitive) {
    PreferencesStore store = openStore();
    ASSERT_TRUE(store.setInt("Diamonds", 1));
    ASSERT_TRUE(store.setInt("diamonds", 2));
    ASSERT_TRUE(store.setString("DIAMONDS", "three"));
    EXPECT_EQ(store.getInt("Diamonds", 0), 1);
    EXPECT_EQ(store.getInt("diamonds", 0), 2);
    EXPECT_EQ(store.getString("DIAMONDS", ""), "three");
    EXPECT_FALSE(store.has("dIamonds"));
    EXPECT_EQ(store.entries().size(), 3U);
}

TEST_F(PreferencesStoreTest, AWriteChangesTheKeysType) {
    PreferencesStore store = openStore();
    ASSERT_TRUE(store.setInt("k", 5));
    ASSERT_TRUE(store.setString("k", "five"));
    // Only the latest kind is kept: once the text is written, the old 5 must not show through, so
    // the int read gives its fallback. The single entry at the end proves that the row was
    // replaced and not joined by a second one of the other kind.
    EXPECT_EQ(store.getInt("k", -1), -1);
    EXPECT_EQ(store.getString("k", "?"), "five");
    ASSERT_TRUE(store.setInt("k", 6));
    EXPECT_EQ(store.getInt("k", -1), 6);
    EXPECT_EQ(store.getString("k", "?"), "?");
    ASSERT_EQ(store.entries().size(), 1U);
    EXPECT_EQ(store.entries()[0].kind, StoreValueKind::Int);
}

TEST_F(PreferencesStoreTest, FallbackWhenMissingOrOfTheOtherKind) {
    PreferencesStore store = openStore();
    EXPECT_FALSE(store.has("missing"));
    EXPECT_EQ(store.getInt("missing", 42), 42);
    EXPECT_EQ(store.getString("missing", "none"), "none");

    ASSERT_TRUE(store.setString("number-as-text", "42"));
    ASSERT_TRUE(store.setInt("int", 3));
    EXPECT_TRUE(store.has("number-as-text"));
    EXPECT_EQ(store.getInt("number-as-text", -7), -7);  // a text is never read as a number
    EXPECT_EQ(store.getString("int", "fallback"), "fallback");
    // The fallback is handed back at its full length of three bytes, past the zero byte in the
    // middle.
    EXPECT_EQ(store.getString("int", std::string_view("a\0b", 3)), std::string("a\0b", 3));
}

TEST_F(PreferencesStoreTest, TextsAreStoredByteForByte) {
    // Strings with zero bytes are built with an explicit length, since the plain constructor would
    // stop at the first zero: "before", the zero and "after" make 6 + 1 + 5 = 12. The random text
    // is far larger than one database page, so it has to be put together again from many.
    const std::vector<std::string> texts = {
        "line one\r\nline two\r\n",
        "   leading and trailing blanks   ",
        "\tTab",
        std::string("before\0after", 12),
        std::string("\0", 1),
        std::string("\0\0\0", 3),
        "\xff\xfe invalid \xc3 UTF-8 \x80",
        "\xf0\x9f\x92\x8e diamond",
        "'); DROP TABLE preferences; --",
        randomBytes(100000, 7),
    };
    {
        // Texts are read back twice: here through the connection that wrote them, and below after
        // this scope has closed it, when they can only come from disk.
        PreferencesStore store = openStore();
        for (std::size_t i = 0; i < texts.size(); ++i) {
            ASSERT_TRUE(store.setString(named("t", i), texts[i]));
        }
        for (std::size_t i = 0; i < texts.size(); ++i) {
            EXPECT_EQ(store.getString(named("t", i), "?"), texts[i]) << i;
        }
    }
    PreferencesStore reopened = openStore();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(reopened.getString(named("t", i), "?"), texts[i]) << i;
    }
}

TEST_F(PreferencesStoreTest, KeysAreStoredByteForByte) {
    // The first three keys share the part before the zero byte. Keys cut at that zero would fall
    // together into "a", and both the values and the entry count below would be wrong.
    const std::vector<std::string> keys = {
        std::string("a\0b", 3), std::string("a\0c", 3), "a", "\xff\xfe", " a", "a ", "a\r\n",
    };
    PreferencesStore store = openStore();
    for (std::size_t i = 0; i < keys.size(); ++i) ASSERT_TRUE(store.setInt(keys[i], static_cast<int>(i)));
    for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(store.getInt(keys[i], -1), static_cast<int>(i)) << i;
    EXPECT_EQ(store.entries().size(), keys.size());
    // "a" followed by a zero byte is a prefix of two stored keys and longer than a third, but was
    // never stored itself, so it must not be found.
    EXPECT_FALSE(store.has(std::string("a\0", 2)));
}

TEST_F(PreferencesStoreTest, ReopeningKeepsValues) {
    {
        PreferencesStore store = openStore();
        ASSERT_TRUE(store.setInt("level", 12));
        ASSERT_TRUE(store.setInt("diamonds", 340));
        ASSERT_TRUE(store.setString("skin", "gold"));
        ASSERT_TRUE(store.setInt("skin.owned.gold", 1));
    }
    // A clean close checkpoints the WAL into the file and removes it.
    EXPECT_FALSE(fs::exists(file().string() + "-wal"));
    PreferencesStore store = openStore();
    EXPECT_EQ(store.getInt("level", 0), 12);
    EXPECT_EQ(store.getInt("diamonds", 0), 340);
    EXPECT_EQ(store.getString("skin", ""), "gold");
    EXPECT_EQ(store.getInt("skin.owned.gold", 0), 1);
    // No line at any level: opening a store that was closed normally is silent.
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(PreferencesStoreTest, TheFileIsAnSqliteDatabaseInWalMode) {
    { PreferencesStore store = openStore(); ASSERT_TRUE(store.setInt("level", 1)); }
    // An SQLite file starts with a 100-byte header. The store was closed in the block above, so
    // the file on disk is complete when it is read here.
    const std::string header = readFile(file()).substr(0, 100);
    ASSERT_EQ(header.size(), 100U);
    // The length is given because the magic text is 15 characters and a closing zero byte, which
    // is part of the 16.
    EXPECT_EQ(header.substr(0, 16), std::string("SQLite format 3\0", 16));
    EXPECT_EQ(header[18], 2) << "file format write version 2 means WAL";
    EXPECT_EQ(header[19], 2) << "file format read version 2 means WAL";
}

TEST_F(PreferencesStoreTest, EntriesAreSortedByKeyBytes) {
    // Even indexes are stored as ints and odd ones as texts, so the list mixes both kinds. The
    // keys cover the empty key, upper against lower case, a key that is a prefix of others, a zero
    // byte, and a byte above 0x7f.
    const std::vector<std::string> keys = {"b", "B", "a", "\xc3\xa9", "z", "", std::string("a\0b", 3), "aa", "~", "\x7f"};
    PreferencesStore store = openStore();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (i % 2 == 0) {
            ASSERT_TRUE(store.setInt(keys[i], static_cast<int>(i)));
        } else {
            ASSERT_TRUE(store.setString(keys[i], named("v", i)));
        }
    }
    std::vector<std::string> sorted = keys;
    // Bytes are compared as unsigned. Where char is signed, 0xc3 would count as -61 and come
    // before the letters; here it comes last. The expected order is the empty key, B, a, a-zero-b,
    // aa, b, z, ~, 0x7f, then the two-byte key.
    std::sort(sorted.begin(), sorted.end(), [](const std::string& a, const std::string& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
        });
    });

    std::vector<StoreEntry> entries = store.entries();
    ASSERT_EQ(entries.size(), keys.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].key, sorted[i]) << i;
        // The place in the unsorted list tells what was written under this key: "B" is at index 1,
        // so it must be the text v1, and "a" at index 2 must be the int 2.
        auto original = static_cast<std::size_t>(std::find(keys.begin(), keys.end(), entries[i].key) - keys.begin());
        if (original % 2 == 0) {
            EXPECT_EQ(entries[i].kind, StoreValueKind::Int);
            EXPECT_EQ(entries[i].intValue, static_cast<int>(original));
        } else {
            EXPECT_EQ(entries[i].kind, StoreValueKind::Text);
            EXPECT_EQ(entries[i].text, named("v", original));
        }
    }
}

TEST_F(PreferencesStoreTest, KeysWithSqlRoundTrip) {
    // Keys that would mean something inside a statement: quotes, further statements, parameter
    // markers and LIKE wildcards. They must be treated as plain data.
    const std::vector<std::string> keys = {
        "'); DROP TABLE preferences; --", "\"", "'", "a' OR '1'='1", "key; DELETE FROM preferences", "?1", ":name", "%_",
    };
    PreferencesStore store = openStore();
    // A bystander row: if one of the keys acted as SQL and emptied or changed the table, this
    // value or the final count of 8 + 1 entries would show it.
    ASSERT_TRUE(store.setInt("before", 1));
    for (std::size_t i = 0; i < keys.size(); ++i) ASSERT_TRUE(store.setInt(keys[i], static_cast<int>(i) + 10));
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // The int is checked before the same key is overwritten with a text, so each key goes
        // through an insert, a read, a replacement and another read.
        EXPECT_EQ(store.getInt(keys[i], -1), static_cast<int>(i) + 10) << keys[i];
        ASSERT_TRUE(store.setString(keys[i], keys[i]));
        EXPECT_EQ(store.getString(keys[i], ""), keys[i]);
    }
    EXPECT_EQ(store.getInt("before", 0), 1);
    EXPECT_EQ(store.entries().size(), keys.size() + 1);
    // Only "%_" was stored. A lookup that matched by pattern would find a row for "%", while an
    // exact one finds none.
    EXPECT_FALSE(store.has("%"));
}

// --- opening -----------------------------------------------------------------------------------

TEST_F(PreferencesStoreTest, OpenCreatesMissingDirectories) {
    // Three levels are missing, so making only the last directory would not be enough.
    fs::path nested = dir / "a" / "b" / "quorbel";
    auto result = PreferencesStore::open(nested, log);
    ASSERT_TRUE(result.ok()) << result.error().message;
    EXPECT_TRUE(result.store().setInt("x", 1));
    EXPECT_TRUE(fs::exists(nested / "prefs.sqlite"));
    EXPECT_TRUE(fs::exists(nested / "prefs.lock"));
    EXPECT_EQ(result.store().directory(), nested);
}

TEST_F(PreferencesStoreTest, OpenFailsWithIoWhenTheDirectoryCannotBeMade) {
    // A regular file stands where the directory should be, so the directory can't be created. The
    // message must name the path and stay on one line.
    writeFile(dir / "not-a-dir", "x");
    auto result = PreferencesStore::open(dir / "not-a-dir", log);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().kind, StoreOpenErrorKind::Io);
    EXPECT_NE(result.error().message.find("not-a-dir"), std::string::npos);
    EXPECT_EQ(result.error().message.find('\n'), std::string::npos);

    // An empty path must be refused as an Io error too and not fall back to some other directory.
    auto empty = PreferencesStore::open(fs::path(), log);
    ASSERT_FALSE(empty.ok());
    EXPECT_EQ(empty.error().kind, StoreOpenErrorKind::Io);
}

TEST_F(PreferencesStoreTest, AnEmptyFileBecomesAFreshStore) {
    // SQLite takes a zero-length file as a new database, so there is nothing to rescue: no file is
    // moved aside and nothing is logged.
    writeFile(file(), "");
    PreferencesStore store = openStore();
    EXPECT_TRUE(store.setInt("x", 1));
    EXPECT_TRUE(movedAside(dir.path()).empty());
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(PreferencesStoreTest, AGarbageFileIsMovedAsideWithItsWal) {
    // Main file and WAL get different seeds and sizes, so the checks below can tell whether each
    // was kept under its own name.
    const std::string garbage = randomBytes(8192, 1);
    const std::string garbageWal = randomBytes(1000, 2);
    writeFile(file(), garbage);
    writeFile(file().string() + "-wal", garbageWal);

    {
        PreferencesStore store = openStore();
        EXPECT_FALSE(store.has("x"));
        EXPECT_TRUE(store.entries().empty());
        EXPECT_TRUE(store.setInt("x", 1));
        EXPECT_EQ(store.getInt("x", 0), 1);
    }
    std::vector<fs::path> moved = movedAside(dir.path());
    ASSERT_EQ(moved.size(), 1U);
    EXPECT_EQ(readFile(moved[0]), garbage);
    EXPECT_EQ(readFile(moved[0].string() + "-wal"), garbageWal);
    std::vector<std::string> errors = log.linesOf(LogLevel::Error);
    // The total is checked besides the errors: moving the file aside gives exactly one line, and
    // that line names where the old data went.
    ASSERT_EQ(log.lines().size(), 1U);
    ASSERT_EQ(errors.size(), 1U);
    EXPECT_NE(errors[0].find(moved[0].string()), std::string::npos) << errors[0];

    // The fresh store is a real one: reopening keeps its value and moves nothing.
    log.clear();
    {
        PreferencesStore store = openStore();
        EXPECT_EQ(store.getInt("x", 0), 1);
    }
    EXPECT_TRUE(log.lines().empty());

    // A second bad file (in the same second) gets its own name; the first is untouched.
    const std::string garbage2 = randomBytes(5000, 3);
    // Overwrites the fresh store, which the block above has closed. The WAL is normally gone by
    // then; removing a file that doesn't exist is not an error.
    writeFile(file(), garbage2);
    fs::remove(file().string() + "-wal");
    { PreferencesStore store = openStore(); }
    std::vector<fs::path> movedTwice = movedAside(dir.path());
    ASSERT_EQ(movedTwice.size(), 2U);
    EXPECT_EQ(readFile(moved[0]), garbage);
    // Nothing is assumed about how the two names sort: whichever isn't the first file must be the
    // second.
    fs::path second = movedTwice[0] == moved[0] ? movedTwice[1] : movedTwice[0];
    EXPECT_EQ(readFile(second), garbage2);
    EXPECT_TRUE(log.contains(second.string(), LogLevel::Error));
}

TEST_F(PreferencesStoreTest, ATextFileIsMovedAside) {
    // The player's bytes must survive under the new name even though the store can't read them,
    // and the replacement must accept writes at once.
    writeFile(file(), "level=3\ndiamonds=20\n");
    PreferencesStore store = openStore();
    EXPECT_TRUE(store.setInt("x", 1));
    ASSERT_EQ(movedAside(dir.path()).size(), 1U);
    EXPECT_EQ(readFile(movedAside(dir.path())[0]), "level=3\ndiamonds=20\n");
}

TEST_F(PreferencesStoreTest, AnAlienSqliteDatabaseIsMovedAside) {
    // A sound SQLite file with somebody else's table. Its bytes are taken before the rename, so
    // the comparison below shows that the check for ownership wrote nothing into it.
    fs::path alien = dir / "alien.sqlite";
    runSql(alien, "CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('ada', 3);");
    const std::string bytes = readFile(alien);
    ASSERT_FALSE(bytes.empty());
    fs::rename(alien, file());

    PreferencesStore store = openStore();
    EXPECT_TRUE(store.entries().empty());
    EXPECT_TRUE(store.setString("skin", "red"));
    std::vector<fs::path> moved = movedAside(dir.path());
    ASSERT_EQ(moved.size(), 1U);
    EXPECT_EQ(readFile(moved[0]), bytes);
    EXPECT_TRUE(log.contains(moved[0].string(), LogLevel::Error));
    EXPECT_TRUE(log.contains("not a Quorbel preferences store"));
}

TEST_F(PreferencesStoreTest, OurIdWithoutOurTableIsMovedAside) {
    // The application id alone isn't enough for a file to be accepted. This one has it but holds
    // only an unrelated table, and the log gives the missing table as the reason.
    runSql(file(), "PRAGMA application_id = 1364345393; CREATE TABLE other (x);");
    PreferencesStore store = openStore();
    EXPECT_TRUE(store.setInt("x", 1));
    EXPECT_EQ(movedAside(dir.path()).size(), 1U);
    EXPECT_TRUE(log.contains("table is missing"));
}

TEST_F(PreferencesStoreTest, ATruncatedStoreIsMovedAside) {
    // 2000 texts of 100 bytes are at least 200,000 bytes, so the size check has room to spare.
    // Cutting the file in half leaves its header whole: the file still begins like a good database
    // and the loss is further in.
    makeStoreWithEntries(2000);
    const std::string full = readFile(file());
    ASSERT_GT(full.size(), 100000U);
    const std::string truncated = full.substr(0, full.size() / 2);
    writeFile(file(), truncated);

    PreferencesStore store = openStore();
    EXPECT_FALSE(store.has("key1"));
    EXPECT_TRUE(store.setInt("x", 1));
    std::vector<fs::path> moved = movedAside(dir.path());
    ASSERT_EQ(moved.size(), 1U);
    EXPECT_EQ(readFile(moved[0]), truncated);
    EXPECT_TRUE(log.contains(moved[0].string(), LogLevel::Error));
}

TEST_F(PreferencesStoreTest, AStoreCutInsideItsHeaderIsMovedAside) {
    makeStoreWithEntries(10);
    // 60 bytes keep the 16-byte magic text but end inside the 100-byte header.
    const std::string head = readFile(file()).substr(0, 60);
    writeFile(file(), head);

    PreferencesStore store = openStore();
    EXPECT_TRUE(store.setInt("x", 1));
    std::vector<fs::path> moved = movedAside(dir.path());
    ASSERT_EQ(moved.size(), 1U);
    EXPECT_EQ(readFile(moved[0]), head);
}

TEST_F(PreferencesStoreTest, AStoreFailingQuickCheckIsMovedAside) {
    makeStoreWithEntries(2000);
    std::string bytes = readFile(file());
    // Three pages of 4096 bytes are 12,288 bytes, so page 2, bytes 4096 up to 8192, lies wholly
    // inside the file. Page 1 with the header is left as it was, so the damage can't be seen from
    // the header alone.
    ASSERT_GT(bytes.size(), 3U * 4096U);
    // Page 2 is the root of the preferences table: overwrite it with a pattern.
    std::fill(bytes.begin() + 4096, bytes.begin() + 2 * 4096, static_cast<char>(0x5a));
    writeFile(file(), bytes);

    PreferencesStore store = openStore();
    EXPECT_FALSE(store.has("key1"));
    EXPECT_TRUE(store.setInt("x", 1));
    std::vector<fs::path> moved = movedAside(dir.path());
    ASSERT_EQ(moved.size(), 1U);
    EXPECT_EQ(readFile(moved[0]), bytes);
    ASSERT_EQ(log.linesOf(LogLevel::Error).size(), 1U);
    EXPECT_TRUE(log.contains(moved[0].string(), LogLevel::Error));
}

TEST_F(PreferencesStoreTest, AStoreFromANewerGameIsLeftAlone) {
    { PreferencesStore store = openStore(); ASSERT_TRUE(store.setInt("level", 40)); }
    // Raises the schema version on an otherwise good store. The snapshot below is taken after this
    // connection has closed, so it holds the change.
    runSql(file(), "PRAGMA user_version = 99;");
    const std::string bytes = readFile(file());

    auto result = PreferencesStore::open(dir.path(), log);
    ASSERT_FALSE(result.ok());
    // Unlike a damaged file, a newer one still holds good data: the open is refused, nothing is
    // moved aside and no byte changes, so the newer game can go on using it.
    EXPECT_EQ(result.error().kind, StoreOpenErrorKind::Io);
    EXPECT_NE(result.error().message.find("newer version"), std::string::npos) << result.error().message;
    EXPECT_TRUE(movedAside(dir.path()).empty());
    EXPECT_EQ(readFile(file()), bytes);
}

// --- single instance -----------------------------------------------------------------------------

TEST_F(PreferencesStoreTest, ASecondOpenInTheSameProcessIsLocked) {
    PreferencesStore first = openStore();
    ASSERT_TRUE(first.setInt("level", 3));

    // The first store is still alive, so the lock must also work between two opens inside one
    // process.
    auto second = PreferencesStore::open(dir.path(), log);
    ASSERT_FALSE(second.ok());
    EXPECT_EQ(second.error().kind, StoreOpenErrorKind::Locked);
    EXPECT_EQ(second.error().message,
              "the game's data in " + dir.path().string() + " is in use by another running Quorbel");

    // Moving the store keeps the lock.
    PreferencesStore moved = std::move(first);
    EXPECT_EQ(moved.getInt("level", 0), 3);
    // A moved-from store is empty and refuses writes.
    EXPECT_FALSE(first.has("level"));        // NOLINT(bugprone-use-after-move)
    EXPECT_FALSE(first.setInt("level", 4));  // NOLINT(bugprone-use-after-move)
    // The lock belongs to the store that was moved to, although the moved-from object is still in
    // scope.
    EXPECT_FALSE(PreferencesStore::open(dir.path(), log).ok());

    { PreferencesStore gone = std::move(moved); }
    // The store was moved into a block that has ended, which closed it and released the lock. The
    // directory can now be opened again and still holds the value.
    auto third = PreferencesStore::open(dir.path(), log);
    ASSERT_TRUE(third.ok()) << third.error().message;
    EXPECT_EQ(third.store().getInt("level", 0), 3);
}

TEST_F(PreferencesStoreTest, TwoDirectoriesReachingOneStoreThroughASymlinkAreLocked) {
    PreferencesStore first = openStore();
    ASSERT_TRUE(first.setInt("level", 3));
    test_support::TempDir other{"store-link"};
    // The store file linked into another folder, and a folder linked to this one.
    std::filesystem::create_symlink(file(), other / std::string(PreferencesStore::kFileName));
    std::filesystem::create_directory_symlink(dir.path(), other / "linked");
    // The first way is a different real folder in which only the database file is a link; the
    // second is another name for the same folder. A lock judged by the path as given would miss
    // both.
    for (const std::filesystem::path& way : {other.path(), other / "linked"}) {
        auto second = PreferencesStore::open(way, log);
        ASSERT_FALSE(second.ok()) << way;
        EXPECT_EQ(second.error().kind, StoreOpenErrorKind::Locked) << way << ": " << second.error().message;
    }
    EXPECT_EQ(first.getInt("level", 0), 3);
}

TEST_F(PreferencesStoreTest, AnOpenFromAnotherProcessIsLocked) {
    PreferencesStore store = openStore();
    ASSERT_TRUE(store.setInt("level", 3));

    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child reports only through its exit code and leaves with _exit, so it runs no
    // destructors, among them that of its inherited copy of the store, and doesn't go on with the
    // test run.
    if (child == 0) {
        Log childLog;
        childLog.setSink({});
        auto result = PreferencesStore::open(dir.path(), childLog);
        if (result.ok()) ::_exit(1);
        bool expected = result.error().kind == StoreOpenErrorKind::Locked &&
                        result.error().message.find("in use by another running Quorbel") != std::string::npos;
        ::_exit(expected ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The exit code means something only if the child ended by itself, so that is asserted before
    // the code is read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the child opened the store; 2: it failed another way";
    EXPECT_EQ(store.getInt("level", 0), 3);
}

// --- failing writes -------------------------------------------------------------------------------

TEST_F(PreferencesStoreTest, AWriteOnAFullDiskFailsAndKeepsTheOldValue) {
    PreferencesStore store = openStore();
    ASSERT_TRUE(store.setString("skin", "red"));
    ASSERT_TRUE(store.setInt("diamonds", 10));
    ASSERT_TRUE(store.injectWriteFaultForTesting(PreferencesStore::WriteFault::DiskFull));
    // Drops earlier lines so that the count below covers the refused write alone.
    log.clear();

    // 64 KiB needs about 16 pages of 4096 bytes, so it can't fit into space left over in pages
    // that already exist.
    EXPECT_FALSE(store.setString("skin", std::string(64 * 1024, 'x')));
    EXPECT_EQ(store.getString("skin", "?"), "red");
    std::vector<std::string> errors = log.linesOf(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1U);
    EXPECT_NE(errors[0].find("'skin'"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("full"), std::string::npos) << errors[0];

    // New keys fail too once the last page is used up; none of the old values is touched.
    bool failed = false;
    // Small values may still fit into a partly used page, so the loop runs until the first
    // refusal. The limit of 10,000 texts of 500 bytes, about 5 MB, keeps the test from running
    // forever if no write is refused.
    for (int i = 0; i < 10000 && !failed; ++i) failed = !store.setString(named("new", i), std::string(500, 'n'));
    EXPECT_TRUE(failed);
    EXPECT_EQ(store.getInt("diamonds", 0), 10);
    EXPECT_EQ(store.getString("skin", "?"), "red");

    // The fault was on this connection only: the file is sound and reopens with the old values.
    { PreferencesStore closing = std::move(store); }
    PreferencesStore reopened = openStore();
    EXPECT_EQ(reopened.getString("skin", "?"), "red");
    EXPECT_EQ(reopened.getInt("diamonds", 0), 10);
    // The very write that was refused before now succeeds, which shows that the limit went away
    // with the old connection.
    EXPECT_TRUE(reopened.setString("skin", std::string(64 * 1024, 'x')));
    EXPECT_TRUE(movedAside(dir.path()).empty());
}

TEST_F(PreferencesStoreTest, AWriteOnAReadOnlyStoreFailsAndKeepsTheOldValue) {
    PreferencesStore store = openStore();
    ASSERT_TRUE(store.setInt("diamonds", 10));
    ASSERT_TRUE(store.injectWriteFaultForTesting(PreferencesStore::WriteFault::ReadOnly));
    log.clear();

    // Both kinds of write are tried on one key. Each refusal logs its own error, hence the two
    // lines, and the int must survive the refused text as well.
    EXPECT_FALSE(store.setInt("diamonds", 11));
    EXPECT_FALSE(store.setString("diamonds", "eleven"));
    EXPECT_EQ(store.getInt("diamonds", 0), 10);
    EXPECT_EQ(log.linesOf(LogLevel::Error).size(), 2U);
    EXPECT_TRUE(log.contains("'diamonds'", LogLevel::Error));
}

TEST_F(PreferencesStoreTest, ValuesStoredTogetherAreCommittedTogetherOrNotAtAll) {
    PreferencesStore store = openStore();
    ASSERT_TRUE(store.setInt("score", 1000));
    ASSERT_TRUE(store.setInt("skins", 1));
    const std::vector<StoreEntry> purchase = {
        {.key = "score", .kind = StoreValueKind::Int, .intValue = 250, .text = {}},
        {.key = "skins", .kind = StoreValueKind::Int, .intValue = 9, .text = {}},
        {.key = "note", .kind = StoreValueKind::Text, .intValue = 0, .text = std::string("a\0b", 3)},
    };
    ASSERT_TRUE(store.setAll(purchase));
    EXPECT_EQ(store.getInt("score", 0), 250);
    EXPECT_EQ(store.getInt("skins", 0), 9);
    EXPECT_EQ(store.getString("note", ""), std::string("a\0b", 3));

    // A full disk refuses the group: nothing of it is stored, one error line says so.
    ASSERT_TRUE(store.injectWriteFaultForTesting(PreferencesStore::WriteFault::DiskFull));
    log.clear();
    // The changed score comes first in the group, so it would be the value to slip through if
    // entries were committed one by one: the score would then read 1 and not 250.
    std::vector<StoreEntry> big = {{.key = "score", .kind = StoreValueKind::Int, .intValue = 1, .text = {}}};
    // 200 texts of 500 bytes add 100,000 bytes, far more than the free space in the existing
    // pages, so the group fails partway through.
    for (int i = 0; i < 200; ++i) {
        big.push_back({.key = named("new", i), .kind = StoreValueKind::Text, .intValue = 0, .text = std::string(500, 'n')});
    }
    EXPECT_FALSE(store.setAll(big));
    // One line for the whole group, not one for each of its 201 entries.
    EXPECT_EQ(log.linesOf(LogLevel::Error).size(), 1U);
    EXPECT_EQ(store.getInt("score", 0), 250);
    EXPECT_FALSE(store.has(named("new", 0)));
    // The connection is usable afterwards: no transaction was left open.
    ASSERT_TRUE(store.injectWriteFaultForTesting(PreferencesStore::WriteFault::None));
    // 2 differs from both the committed 250 and the refused 1, so the read after reopening shows
    // which write reached the file.
    EXPECT_TRUE(store.setInt("score", 2));
    { PreferencesStore closing = std::move(store); }
    PreferencesStore reopened = openStore();
    EXPECT_EQ(reopened.getInt("score", 0), 2);
    EXPECT_FALSE(reopened.has(named("new", 0)));
}

// --- kill -9 ----------------------------------------------------------------------------------------

/// Reads exactly `size` bytes from `fd`, waiting at most `timeoutMs` in all. False on EOF or timeout.
bool readFully(int fd, void* data, std::size_t size, int timeoutMs) {
    auto* out = static_cast<char*>(data);
    // A pipe may hand over fewer bytes than asked for, so the loop goes on from where the last
    // read ended. On false the buffer may be partly filled; callers use the value only after true.
    while (size > 0) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0) return false;
        ssize_t n = ::read(fd, out, size);
        // Zero means that every write end of the pipe is closed, for example because the child has
        // died; a negative result is an error.
        if (n <= 0) return false;
        out += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// For the forked children only: a failed write ends the whole process with code 3, which the
// parent can see in the wait status.
void writeFully(int fd, const void* data, std::size_t size) {
    const auto* in = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = ::write(fd, in, size);
        if (n <= 0) ::_exit(3);
        in += n;
        size -= static_cast<std::size_t>(n);
    }
}

TEST_F(PreferencesStoreTest, ValuesWrittenBeforeKillNineAreThereAfterRestart) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(fds[0]);
        Log childLog;
        childLog.setSink({});
        auto result = PreferencesStore::open(dir.path(), childLog);
        if (!result.ok()) ::_exit(1);
        PreferencesStore& store = result.store();
        for (int i = 0; i < 100; ++i) {
            if (!store.setInt(named("level", i), i * 3)) ::_exit(2);
        }
        if (!store.setString("skin", "gold\r\n")) ::_exit(2);
        if (!store.setInt("diamonds", 1234)) ::_exit(2);
        // Sent only after every write has returned success, so whatever the parent finds missing
        // after the kill was reported as stored.
        char ready = 'r';
        writeFully(fds[1], &ready, 1);
        // The child waits with its store open. The signal then ends it without a destructor or a
        // clean close, which is the state the test needs.
        for (;;) ::pause();
    }
    ::close(fds[1]);
    // The parent's own write end is closed by now. If it were still open, the death of the child
    // would not show as end of file, and the read would wait out its full 30 seconds.
    char ready = 0;
    bool gotReady = readFully(fds[0], &ready, 1, 30000);
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::close(fds[0]);
    // Asserted only after the child has been killed, waited for and its pipe closed, so a failure
    // here leaves no process behind.
    ASSERT_TRUE(gotReady) << "the child did not get ready (exit status " << status << ")";
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);

    // The killed process held the lock and left its WAL: the store reopens with every value.
    PreferencesStore store = openStore();
    for (int i = 0; i < 100; ++i) EXPECT_EQ(store.getInt(named("level", i), -1), i * 3) << i;
    EXPECT_EQ(store.getString("skin", ""), "gold\r\n");
    EXPECT_EQ(store.getInt("diamonds", 0), 1234);
    EXPECT_TRUE(movedAside(dir.path()).empty());
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(PreferencesStoreTest, KillNineInTheMiddleOfWritesLosesNoReportedWrite) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(fds[0]);
        Log childLog;
        childLog.setSink({});
        auto result = PreferencesStore::open(dir.path(), childLog);
        if (!result.ok()) ::_exit(1);
        PreferencesStore& store = result.store();
        // The text length follows i % 7 in steps of 3000: i = 7 writes an empty text and i = 13
        // writes 18,000 bytes, more than four pages. The loop has no end of its own; only the kill
        // or a failed write stops it.
        for (std::int32_t i = 1;; ++i) {
            // Texts long enough to span pages, so some kills land mid-write of a multi-page commit.
            if (!store.setString("text", std::string(static_cast<std::size_t>(i % 7) * 3000, 't'))) ::_exit(2);
            // The order is commit first, report second. That makes every number in the pipe a
            // promise that the parent can check.
            if (!store.setInt("counter", i)) ::_exit(2);
            writeFully(fds[1], &i, sizeof i);
        }
    }
    ::close(fds[1]);
    // Holds the highest number reported in full. The parent lets the child run to 300 so that the
    // kill lands in steady work, then drains what is still in the pipe, which outlives the writer,
    // until end of file.
    std::int32_t last = 0;
    std::int32_t value = 0;
    while (last < 300 && readFully(fds[0], &value, sizeof value, 30000)) last = value;
    ::kill(child, SIGKILL);
    // The child may have reported more before it died.
    while (readFully(fds[0], &value, sizeof value, 1000)) last = value;
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << status;
    ASSERT_GE(last, 300);

    PreferencesStore store = openStore();
    int counter = store.getInt("counter", -1);
    // If the kill falls between committing 412 and reporting it, last is 411 and the counter 412.
    // If it falls during the text write of round 412, both are 411. A smaller counter would mean
    // that a reported write was lost.
    EXPECT_GE(counter, last);
    EXPECT_LE(counter, last + 1);  // at most the one write committed but not yet reported
    EXPECT_TRUE(movedAside(dir.path()).empty());
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
