// Which libraries the executable loads: a headless run none of the window's (SDL, GL, X11,
// Wayland, fontconfig, sound), a window all it needs through the window module found beside
// the executable, and a window whose module is missing fails with one line naming the file.
// The dynamic loader itself says what it loaded (LD_DEBUG=files).

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "support/LoadedLibraries.hpp"
#include "support/TempDir.hpp"

namespace {

namespace fs = std::filesystem;
using test_support::LoadedRun;
using test_support::lines;
using test_support::ProcessSettings;

/// Libraries only a window needs, by the start of their file names.
constexpr std::array windowLibraries = {"libSDL2",    "libGL",       "libEGL",  "libOpenGL", "libX11",
                                        "libxcb",     "libwayland-", "libdecor", "libasound", "libpulse",
                                        "libfontconfig", "libfreetype", "libdrm",  "libgbm",    "libstb"};

class WindowModule : public ::testing::Test {
protected:
    LoadedRun quorbel(const std::string& executable, std::vector<std::string> args) {
        args.insert(args.begin(), {"--network", "off", "--data-dir", (scratch / "data").string(), "--assets",
                                   QUORBEL_SOURCE_DIR "/assets"});
        ProcessSettings settings;
        // The GL driver keeps allocations past exit that the leak check can't attribute.
        settings.add = {"ASAN_OPTIONS=detect_leaks=0:abort_on_error=1"};
        settings.timeoutSeconds = 120;
        return test_support::runListingLibraries(executable, args, scratch.path(), settings);
    }

    static std::string windowLibrariesIn(const LoadedRun& run) {
        return run.startingWith({windowLibraries.begin(), windowLibraries.end()});
    }

    test_support::TempDir scratch{"window-module"};
};

TEST_F(WindowModule, AHeadlessRunLoadsNoWindowGlOrSoundLibrary) {
    const LoadedRun run = quorbel(QUORBEL_EXECUTABLE, {"--headless", "--frames", "2"});
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    // The loader's report was read: the store's library is always there.
    ASSERT_NE(run.startingWith({"libsqlite3"}), "") << run.all();
    EXPECT_EQ(windowLibrariesIn(run), "");
    EXPECT_EQ(run.loaded.count("quorbel-window.so"), 0u);
}

TEST_F(WindowModule, AWindowLoadsTheModuleBesideTheExecutable) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
    const LoadedRun run = quorbel(QUORBEL_EXECUTABLE, {"--frames", "3", "--mute"});
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    EXPECT_EQ(run.loaded.count("quorbel-window.so"), 1u) << run.all();
    EXPECT_NE(run.startingWith({"libSDL2"}), "") << run.all();
}

TEST_F(WindowModule, AMissingModuleFailsAWindowWithOneLineAndLeavesHeadlessRunsAlone) {
    // The executable alone, as a partial install would leave it.
    const fs::path executable = scratch / "bin" / "quorbel";
    fs::create_directories(executable.parent_path());
    fs::copy_file(QUORBEL_EXECUTABLE, executable);
    const fs::path expected = scratch / "lib" / "quorbel" / "quorbel-window.so";

    const LoadedRun window = quorbel(executable.string(), {"--frames", "3"});
    EXPECT_EQ(window.result.exitCode, 1) << window.result.err;
    const auto said = lines(window.result.err);
    const auto named = std::count_if(said.begin(), said.end(), [&](const std::string& l) {
        return l.rfind("quorbel: ", 0) == 0 && l.find(expected.string()) != std::string::npos;
    });
    EXPECT_EQ(named, 1) << window.result.err;
    EXPECT_EQ(window.result.err.find("seed:"), std::string::npos) << "the game ran without a window\n"
                                                                   << window.result.err;

    const LoadedRun headless = quorbel(executable.string(), {"--headless", "--frames", "2"});
    EXPECT_EQ(headless.result.exitCode, 0) << headless.result.err;
}

}  // namespace
