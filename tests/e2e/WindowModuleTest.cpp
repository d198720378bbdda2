// Which libraries the executable loads: a headless run none of the window's (SDL, GL, X11,
// Wayland, fontconfig, sound), a window all it needs through the window module found beside
// the executable, and a window whose module is missing fails with one line naming the file.
// The dynamic loader itself says what it loaded (LD_DEBUG=files).

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>

#include "support/Process.hpp"
#include "support/TempDir.hpp"

namespace {

namespace fs = std::filesystem;
using test_support::lines;
using test_support::ProcessResult;
using test_support::ProcessSettings;

/// Libraries only a window needs, by the start of their file names.
constexpr std::array windowLibraries = {"libSDL2",    "libGL",       "libEGL",  "libOpenGL", "libX11",
                                        "libxcb",     "libwayland-", "libdecor", "libasound", "libpulse",
                                        "libfontconfig", "libfreetype", "libdrm",  "libgbm",    "libstb"};

class WindowModule : public ::testing::Test {
protected:
    struct Run {
        ProcessResult result;
        /// The file names of every shared object the dynamic loader loaded.
        std::set<std::string> loaded;
    };

    Run quorbel(const std::string& executable, std::vector<std::string> args) {
        args.insert(args.begin(), {"--network", "off", "--data-dir", (scratch / "data").string(), "--assets",
                                   QUORBEL_SOURCE_DIR "/assets"});
        const fs::path log = scratch / "ld";
        ProcessSettings settings;
        settings.add = {"LD_DEBUG=files", "LD_DEBUG_OUTPUT=" + log.string(),
                        // The GL driver keeps allocations past exit that the leak check can't attribute.
                        "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1"};
        settings.timeoutSeconds = 120;
        Run run{test_support::runProcess(executable, args, settings), {}};
        // One file per process: <log>.<pid>. Lines read "file=libX.so.1 [0];  needed by ..."
        // and "file=libX.so.1 [0];  generating link map".
        for (const auto& entry : fs::directory_iterator(scratch.path())) {
            if (entry.path().stem() != log.filename()) continue;
            for (const std::string& line : lines(test_support::readWhole(entry.path()))) {
                const auto at = line.find("file=");
                if (at == std::string::npos) continue;
                const std::string named = line.substr(at + 5, line.find_first_of(" \t", at) - at - 5);
                run.loaded.insert(fs::path(named).filename().string());
            }
            fs::remove(entry.path());
        }
        return run;
    }

    static std::vector<std::string> windowLibrariesIn(const std::set<std::string>& loaded) {
        std::vector<std::string> found;
        for (const std::string& file : loaded) {
            if (std::any_of(windowLibraries.begin(), windowLibraries.end(),
                            [&](const char* prefix) { return file.rfind(prefix, 0) == 0; })) {
                found.push_back(file);
            }
        }
        return found;
    }

    static std::string joined(const std::vector<std::string>& names) {
        std::string out;
        for (const auto& n : names) out += n + ' ';
        return out;
    }

    test_support::TempDir scratch{"window-module"};
};

TEST_F(WindowModule, AHeadlessRunLoadsNoWindowGlOrSoundLibrary) {
    const Run run = quorbel(QUORBEL_EXECUTABLE, {"--headless", "--frames", "2"});
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    // The loader's report was read: the store's library is always there.
    ASSERT_TRUE(std::any_of(run.loaded.begin(), run.loaded.end(),
                            [](const std::string& f) { return f.rfind("libsqlite3", 0) == 0; }))
        << joined({run.loaded.begin(), run.loaded.end()});
    EXPECT_EQ(joined(windowLibrariesIn(run.loaded)), "");
    EXPECT_EQ(run.loaded.count("quorbel-window.so"), 0u);
}

TEST_F(WindowModule, AWindowLoadsTheModuleBesideTheExecutable) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
    const Run run = quorbel(QUORBEL_EXECUTABLE, {"--frames", "3", "--mute"});
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    EXPECT_EQ(run.loaded.count("quorbel-window.so"), 1u) << joined({run.loaded.begin(), run.loaded.end()});
    EXPECT_TRUE(std::any_of(run.loaded.begin(), run.loaded.end(),
                            [](const std::string& f) { return f.rfind("libSDL2", 0) == 0; }))
        << joined({run.loaded.begin(), run.loaded.end()});
}

TEST_F(WindowModule, AMissingModuleFailsAWindowWithOneLineAndLeavesHeadlessRunsAlone) {
    // The executable alone, as a partial install would leave it.
    const fs::path executable = scratch / "bin" / "quorbel";
    fs::create_directories(executable.parent_path());
    fs::copy_file(QUORBEL_EXECUTABLE, executable);
    const fs::path expected = scratch / "lib" / "quorbel" / "quorbel-window.so";

    const Run window = quorbel(executable.string(), {"--frames", "3"});
    EXPECT_EQ(window.result.exitCode, 1) << window.result.err;
    const auto said = lines(window.result.err);
    const auto named = std::count_if(said.begin(), said.end(), [&](const std::string& l) {
        return l.rfind("quorbel: ", 0) == 0 && l.find(expected.string()) != std::string::npos;
    });
    EXPECT_EQ(named, 1) << window.result.err;
    EXPECT_EQ(window.result.err.find("seed:"), std::string::npos) << "the game ran without a window\n"
                                                                   << window.result.err;

    const Run headless = quorbel(executable.string(), {"--headless", "--frames", "2"});
    EXPECT_EQ(headless.result.exitCode, 0) << headless.result.err;
}

}  // namespace
