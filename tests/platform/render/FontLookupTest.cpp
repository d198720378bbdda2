// The UI's font comes from fontconfig: the system's bold sans is found wherever it lives, and a
// system without one is told what is missing instead of drawing with the wrong face.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <unistd.h>

#include "platform/render/detail/FontLookup.hpp"

namespace {

/// Points fontconfig at a configuration of its own for the test's life.
class FontconfigFile {
public:
    explicit FontconfigFile(const std::string& fontDirectory) {
        dir_ = std::filesystem::temp_directory_path() / ("quorbel-fc-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_ / "fonts");
        std::filesystem::create_directories(dir_ / "cache");
        std::ofstream(dir_ / "fonts.conf") << "<?xml version=\"1.0\"?>\n<fontconfig>\n  <dir>" << fontDirectory
                                           << "</dir>\n  <cachedir>" << (dir_ / "cache").string()
                                           << "</cachedir>\n</fontconfig>\n";
        if (const char* old = std::getenv("FONTCONFIG_FILE"); old != nullptr) old_ = old;
        ::setenv("FONTCONFIG_FILE", (dir_ / "fonts.conf").c_str(), 1);
    }
    ~FontconfigFile() {
        if (old_) {
            ::setenv("FONTCONFIG_FILE", old_->c_str(), 1);
        } else {
            ::unsetenv("FONTCONFIG_FILE");
        }
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::filesystem::path emptyFonts() const { return dir_ / "fonts"; }

private:
    std::filesystem::path dir_;
    std::optional<std::string> old_;
};

TEST(FontLookup, FindsTheSystemsBoldSans) {
    std::string error;
    auto file = engine::gl::FontLookup::find("sans-serif:bold", error);
    ASSERT_TRUE(file) << error;
    EXPECT_TRUE(std::filesystem::is_regular_file(*file)) << *file;
}

TEST(FontLookup, NoFontsAtAllNamesWhatToInstall) {
    const std::string empty = std::filesystem::temp_directory_path() / "quorbel-no-fonts-here";
    FontconfigFile config(empty);
    std::string error;
    EXPECT_FALSE(engine::gl::FontLookup::find("sans-serif:bold", error));
    EXPECT_NE(error.find("'sans-serif:bold'"), std::string::npos) << error;
    EXPECT_NE(error.find("fonts-dejavu-core"), std::string::npos) << error;
}

TEST(FontLookup, RefusesAFaceLighterThanAsked) {
    // DejaVu has no black weight: fontconfig's nearest is the bold, which is not what was asked.
    std::string error;
    EXPECT_FALSE(engine::gl::FontLookup::find("DejaVu Sans:weight=black", error));
    EXPECT_NE(error.find("not bold enough"), std::string::npos) << error;
}

}  // namespace
