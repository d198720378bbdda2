// The game's content is found beside the executable, as installed, unless a folder is given.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "session/AssetsLocation.hpp"

namespace {

using quorbel::AssetsLocation;

// Builds an installed layout under the temporary directory and asks AssetsLocation::find for the
// content folder. SetUp makes only usr/bin, so a test that wants the installed folder to be found
// creates shared() itself. The executable is just a path and no file is made for it. The process
// id in root_ keeps parallel test processes apart, and TearDown removes the tree between tests.
class AssetsLocationTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = std::filesystem::temp_directory_path() / ("quorbel-assets-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root_ / "usr" / "bin");
    }
    void TearDown() override { std::filesystem::remove_all(root_); }
    std::filesystem::path executable() const { return root_ / "usr" / "bin" / "quorbel"; }
    std::filesystem::path shared() const { return root_ / "usr" / "share" / "quorbel"; }

    std::filesystem::path root_;
};

TEST_F(AssetsLocationTest, AnInstalledGameFindsItsShareFolder) {
    std::filesystem::create_directories(shared());
    std::string error;
    auto found = AssetsLocation::find({}, executable(), error);
    ASSERT_TRUE(found) << error;
    EXPECT_EQ(*found, shared());
}

TEST_F(AssetsLocationTest, AGivenFolderWinsOverTheInstalledOne) {
    std::filesystem::create_directories(shared());
    std::string error;
    // This folder is not created by the test, and a given path comes back unchanged.
    auto found = AssetsLocation::find("/somewhere/else", executable(), error);
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, "/somewhere/else");
}

TEST_F(AssetsLocationTest, NoShareFolderSaysWhereItLookedAndHowToGiveOne) {
    std::string error;
    EXPECT_FALSE(AssetsLocation::find({}, executable(), error));
    EXPECT_NE(error.find(shared().string()), std::string::npos) << error;
    EXPECT_NE(error.find("--assets"), std::string::npos) << error;
    EXPECT_NE(error.find("QUORBEL_ASSETS_DIR"), std::string::npos) << error;
}

TEST_F(AssetsLocationTest, AnUnknownExecutableAsksForTheFolder) {
    std::string error;
    // With an empty executable path there is no place to search from, so the message has to name
    // the option instead.
    EXPECT_FALSE(AssetsLocation::find({}, {}, error));
    EXPECT_NE(error.find("--assets"), std::string::npos) << error;
}

TEST(AssetsLocation, TheRunningProgramKnowsItsOwnFile) {
    // This is the file name of the test program itself, so renaming that program means changing it
    // here too.
    EXPECT_EQ(AssetsLocation::runningExecutable().filename(), "test_session");
}

}  // namespace
