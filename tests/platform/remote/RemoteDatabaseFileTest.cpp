// A file:// base URL names a local directory used as the database (the shipped themes, or a
// developer's copy), read from the disk under the same rules as the network: the body cap,
// JSON or failure, and the completion through the queue after a poll.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "FrameLoop.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/MainThreadQueue.hpp"
#include "platform/remote/RemoteDatabase.hpp"
#include "support/TempDir.hpp"

using engine::ReadResult;
using engine::RemoteDatabase;

namespace {

// Reads JSON files from a temporary directory through a RemoteDatabase with a file: base URL and
// checks the ReadResult that comes out. A read of "colors" ends at colors.json in that directory,
// and FrameLoop polls and drains the queue until the completion has run. Two parameterised suites
// cover file contents and spellings of the URL; two plain tests cover delivery order and paths
// that are not regular files. The directory has to be filled before the read that looks into it.
constexpr std::size_t kBodyCap = 1024;
// The stream is a temporary, so the file is flushed and closed when the statement ends, and a read
// straight after it sees the whole content. The parent directory must exist already, since
// ofstream does not create one.
void writeFile(const std::filesystem::path& file, const std::string& content) {
    std::ofstream(file, std::ios::binary) << content;
}

const std::string kColors = "{\"themes\": [{\"name\": \"dawn\", \"sky\": \"#ffd9a0\"}]}\n";

// rawJson is the exact text expected back: a null pointer stands for kColors, and "" goes with
// failures as well as with a stored null, which is a successful read of no value.
struct FileCase {
    const char* name;
    const char* path;
    bool failed;
    bool exists;
    const char* rawJson;
};

const FileCase kFiles[] = {
    {"Value", "colors", false, true, nullptr},
    {"NestedValue", "app/config", false, true, "{\"ads\": false}"},
    {"Null", "empty", false, false, ""},
    {"Missing", "app_config", true, false, ""},
    {"InvalidJson", "broken", true, false, ""},
    {"OverTheCap", "huge", true, false, ""},
};

class RemoteFileTest : public ::testing::TestWithParam<FileCase> {
protected:
    void SetUp() override {
        log_.setSink({});
        writeFile(dir_ / "colors.json", kColors);
        // Needed before the next write. The path "app/config" then maps to a file in this
        // subdirectory.
        std::filesystem::create_directory(dir_ / "app");
        writeFile(dir_ / "app/config.json", "{\"ads\": false}");
        writeFile(dir_ / "empty.json", "null\n");
        writeFile(dir_ / "broken.json", "{\"themes\": [");
        // With its quotes this is 4 * 1024 + 2 = 4098 bytes of valid JSON, so only the size can
        // make the read fail.
        writeFile(dir_ / "huge.json", "\"" + std::string(4 * kBodyCap, 'x') + "\"");
    }

    engine::Log log_;
    engine::MainThreadQueue queue_;
    test_support::TempDir dir_{"remote"};
};

}  // namespace

TEST_P(RemoteFileTest, ReadsFromTheDirectory) {
    const FileCase& c = GetParam();
    engine::RemoteSettings settings;
    settings.maxBodyBytes = kBodyCap;
    RemoteDatabase db(queue_, log_, settings);
    db.setBaseUrl("file://" + dir_.path().string());  // no trailing slash: the client adds it
    const ReadResult result = FrameLoop(db, queue_).read(c.path);
    EXPECT_EQ(result.failed, c.failed) << result.error;
    EXPECT_EQ(result.exists, c.exists);
    // kColors ends in a newline that must come back too: the text is not trimmed.
    EXPECT_EQ(result.rawJson, c.rawJson ? std::string(c.rawJson) : kColors);
}

INSTANTIATE_TEST_SUITE_P(Files, RemoteFileTest, ::testing::ValuesIn(kFiles),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

// Every way of writing the folder's URL reaches the same file; `base` is appended to "file:".
struct UrlForm {
    const char* name;
    std::string (*base)(const std::string& dir);
};

const UrlForm kForms[] = {
    {"NoHost", [](const std::string& dir) { return "//" + dir; }},
    {"Localhost", [](const std::string& dir) { return "//localhost" + dir; }},
    {"NoAuthority", [](const std::string& dir) { return dir; }},
    {"DotSegments", [](const std::string& dir) { return "//" + dir + "/app/../."; }},
    {"PercentEncoded", [](const std::string& dir) { return "//" + dir + "/with%20space/%2e%2e"; }},
};

class RemoteFileUrlForms : public ::testing::TestWithParam<UrlForm> {};

}  // namespace

TEST_P(RemoteFileUrlForms, ReachTheSameFile) {
    engine::Log log;
    log.setSink({});
    engine::MainThreadQueue queue;
    test_support::TempDir dir{"remote-forms"};
    writeFile(dir / "colors.json", kColors);
    // These two directories stay empty. They exist because a file system resolving "app/.." fails
    // when app is missing.
    std::filesystem::create_directory(dir / "app");
    std::filesystem::create_directory(dir / "with space");
    RemoteDatabase db(queue, log, engine::RemoteSettings{});
    db.setBaseUrl("file:" + GetParam().base(dir.path().string()));
    const ReadResult result = FrameLoop(db, queue).read("colors");
    EXPECT_FALSE(result.failed) << result.error << " reading " << db.baseUrl();
    EXPECT_EQ(result.rawJson, kColors);
}

INSTANTIATE_TEST_SUITE_P(Forms, RemoteFileUrlForms, ::testing::ValuesIn(kForms),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RemoteFileReads, WaitForThePollAndComeInTheOrderAsked) {
    engine::Log log;
    engine::MainThreadQueue queue;
    test_support::TempDir dir{"remote-order"};
    writeFile(dir / "a.json", "1");
    writeFile(dir / "b.json", "2");
    RemoteDatabase db(queue, log, engine::RemoteSettings{});
    db.setBaseUrl("file://" + dir.path().string());
    std::string order;
    for (const char* path : {"b", "a", "missing"}) {
        // A value adds its text and a failure adds "!" and its error, so one string records order
        // and outcome together.
        db.read(path, [&order](const ReadResult& got) { order += got.failed ? "!" + got.error : got.rawJson; });
    }
    EXPECT_EQ(db.inFlight(), 3u);
    queue.runPending();
    EXPECT_EQ(order, "") << "a completion came before the poll";
    // A single poll finishes all three reads, but their completions still wait for runPending().
    db.poll();
    EXPECT_EQ(db.inFlight(), 0u);
    queue.runPending();
    EXPECT_EQ(order, "21!no such file");
}

TEST(RemoteFileKinds, AFifoOrAFolderFailsAtOnceInsteadOfBlockingTheFrame) {
    engine::Log log;
    log.setSink({});
    engine::MainThreadQueue queue;
    test_support::TempDir dir{"remote-kinds"};
    // Nobody ever writes to the pipe: opening it for reading would wait for ever.
    ASSERT_EQ(::mkfifo((dir / "pipe.json").c_str(), 0600), 0);
    std::filesystem::create_directory(dir / "folder.json");
    RemoteDatabase db(queue, log, engine::RemoteSettings{});
    db.setBaseUrl("file://" + dir.path().string());
    for (const char* path : {"pipe", "folder"}) {
        // FrameLoop looks at its time limit only between frames, so an open that blocked inside a
        // frame would hang the test instead of failing it.
        const ReadResult result = FrameLoop(db, queue).read(path);
        EXPECT_TRUE(result.failed) << path;
        EXPECT_EQ(result.error, "not a regular file") << path;
    }
}
