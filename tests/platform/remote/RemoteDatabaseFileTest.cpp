// A file:// base URL names a local directory used as the database (the shipped themes, or a
// developer's copy), read through curl's file protocol under the same rules as the network.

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

constexpr std::size_t kBodyCap = 1024;
void writeFile(const std::filesystem::path& file, const std::string& content) {
    std::ofstream(file, std::ios::binary) << content;
}

const std::string kColors = "{\"themes\": [{\"name\": \"dawn\", \"sky\": \"#ffd9a0\"}]}\n";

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
        std::filesystem::create_directory(dir_ / "app");
        writeFile(dir_ / "app/config.json", "{\"ads\": false}");
        writeFile(dir_ / "empty.json", "null\n");
        writeFile(dir_ / "broken.json", "{\"themes\": [");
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
    EXPECT_EQ(result.rawJson, c.rawJson ? std::string(c.rawJson) : kColors);
}

INSTANTIATE_TEST_SUITE_P(Files, RemoteFileTest, ::testing::ValuesIn(kFiles),
                         [](const auto& info) { return std::string(info.param.name); });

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
        const ReadResult result = FrameLoop(db, queue).read(path);
        EXPECT_TRUE(result.failed) << path;
        EXPECT_EQ(result.error, "not a regular file") << path;
    }
}
