// Whole-file reads with a size cap: the bytes as they are (a NUL and a lone CR included), an
// empty file, the cap itself, one byte over it, a file that is not there, a folder and a FIFO
// (refused at once: reading one would wait for a writer).

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <string>

#include "platform/core/FileText.hpp"
#include "support/TempDir.hpp"

namespace {

struct FileCase {
    const char* name;
    std::string bytes;  // written to the file; unused for "missing" and "folder"
    std::size_t cap;
    bool ok;
    const char* error;  // the start of the error
};

class FileTextRead : public ::testing::TestWithParam<FileCase> {};

TEST_P(FileTextRead, GivesTheBytesOrOneReason) {
    const FileCase& c = GetParam();
    const test_support::TempDir dir("core-filetext");
    const std::filesystem::path file = dir.path() / "data.json";
    if (std::string(c.name) == "folder") {
        std::filesystem::create_directory(file);
    } else if (std::string(c.name) == "fifo") {
        ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    } else if (std::string(c.name) != "missing") {
        std::ofstream(file, std::ios::binary) << c.bytes;
    }
    const engine::FileText read = engine::readFileText(file, c.cap);
    EXPECT_EQ(read.ok(), c.ok) << read.error;
    if (c.ok) {
        EXPECT_EQ(read.text, c.bytes);
    } else {
        EXPECT_EQ(read.error.rfind(c.error, 0), 0u) << read.error;
        EXPECT_TRUE(read.text.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileTextRead,
    ::testing::Values(FileCase{"text", std::string("{\"a\": 1}\r\n\0tail\r", 15), 64, true, ""},
                      FileCase{"empty", "", 64, true, ""},
                      FileCase{"atTheCap", std::string(64, 'x'), 64, true, ""},
                      FileCase{"overTheCap", std::string(65, 'x'), 64, false, "larger than 64 bytes"},
                      FileCase{"missing", "", 64, false, "cannot read ("},
                      FileCase{"folder", "", 64, false, "cannot read (a folder, not a regular file)"},
                      FileCase{"fifo", "", 64, false, "cannot read (a FIFO, not a regular file)"}),
    [](const ::testing::TestParamInfo<FileCase>& info) { return std::string(info.param.name); });

}  // namespace
