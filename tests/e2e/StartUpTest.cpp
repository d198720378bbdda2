// What the executable checks before the first frame and how it ends: content it would fail on
// later stops it at start with one line, a stored level with no scene comes back into range,
// and the stop signals end every mode with the store closed.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/core/Log.hpp"
#include "platform/store/PreferencesStore.hpp"
#include "support/Process.hpp"
#include "support/TempDir.hpp"
#ifdef QUORBEL_TEST_X11
#include "support/XWindowClose.hpp"
#endif

namespace {

namespace fs = std::filesystem;
using test_support::ProcessResult;
using test_support::ProcessSettings;

using test_support::lines;

class StartUp : public ::testing::Test {
protected:
    ProcessResult quorbel(std::vector<std::string> args, const fs::path& assets, const ProcessSettings& settings = {}) {
        args.insert(args.begin(), {"--network", "off", "--data-dir", data.path().string(), "--assets", assets.string()});
        return test_support::runProcess(QUORBEL_EXECUTABLE, args, settings);
    }
    ProcessResult quorbel(std::vector<std::string> args, const ProcessSettings& settings = {}) {
        return quorbel(std::move(args), QUORBEL_SOURCE_DIR "/assets", settings);
    }
    /// A copy of the shipped content to break.
    fs::path copiedAssets() {
        const fs::path copy = scratch / "assets";
        fs::copy(QUORBEL_SOURCE_DIR "/assets", copy, fs::copy_options::recursive);
        return copy;
    }
    engine::PreferencesStore openStore() {
        log.setSink({});
        auto opened = engine::PreferencesStore::open(data.path(), log);
        EXPECT_TRUE(opened.ok());
        return std::move(opened.store());
    }
    engine::Log log;
    test_support::TempDir data{"startup"};
    test_support::TempDir scratch{"startup-content"};
};

struct Breakage {
    const char* name;
    std::function<void(const fs::path&)> breakIt;
    const char* named;  // the file the one line must name
};

/// The start stopped (exit 1) with one line of its own that names what `c` broke.
void expectStoppedNaming(const ProcessResult& run, const Breakage& c) {
    EXPECT_EQ(run.exitCode, 1) << c.name << '\n' << run.err;
    const auto said = lines(run.err);
    EXPECT_EQ(std::count_if(said.begin(), said.end(), [](const std::string& l) { return l.rfind("quorbel: ", 0) == 0; }), 1)
        << c.name << '\n' << run.err;
    EXPECT_NE(run.err.find(c.named), std::string::npos) << c.name << '\n' << run.err;
}

TEST_F(StartUp, BadContentStopsTheStartWithOneLineNamingTheFile) {
    const std::vector<Breakage> cases = {
        {"a level past the first ones is not JSON", [](const fs::path& a) { std::ofstream(a / "levels/Level17.json") << "{"; },
         "Level17.json"},
        {"two levels are broken: the first is named",
         [](const fs::path& a) {
             std::ofstream(a / "levels/Level30.json") << "[]";
             std::ofstream(a / "levels/Level12.json") << "{";
         },
         "Level12.json"},
        {"the cap level is missing", [](const fs::path& a) { fs::remove(a / "levels/Level40.json"); }, "Level40.json"},
        {"a skin in the middle is missing",
         [](const fs::path& a) { fs::remove(a / "Prefabs/PlayerBody/Skin05.json"); }, "Skin05.json"},
        {"a level is a folder",
         [](const fs::path& a) {
             fs::remove(a / "levels/Level9.json");
             fs::create_directory(a / "levels/Level9.json");
         },
         "Level9.json: a folder"},
        {"a skin is a device",
         [](const fs::path& a) {
             fs::remove(a / "Prefabs/PlayerBody/Skin05.json");
             fs::create_symlink("/dev/null", a / "Prefabs/PlayerBody/Skin05.json");
         },
         "Skin05.json: a character device"},
        {"an obstacle template is missing", [](const fs::path& a) { fs::remove(a / "Prefabs/Obstacles/Windmill.json"); },
         "Windmill"},
        {"a level has an obstacle past its finish",
         [](const fs::path& a) {
             std::ofstream(a / "levels/Level23.json")
                 << R"({"anchors": [[0,0,0],[0,0,30]], "obstacles": [{"prefab": "Windmill", "distance": 29}]})";
         },
         "Level23.json"},
    };
    for (const Breakage& c : cases) {
        const fs::path assets = copiedAssets();
        c.breakIt(assets);
        const ProcessResult run = quorbel({"--headless", "--frames", "5"}, assets);
        expectStoppedNaming(run, c);
        EXPECT_EQ(lines(run.err).size(), 1u) << c.name << ": said more than once\n" << run.err;
        fs::remove_all(assets);
    }
}

TEST_F(StartUp, AWindowedStartThatFailsShowsThePlayerWhyAndEndsWithOneLine) {
#ifndef QUORBEL_TEST_X11
    GTEST_SKIP() << "built without Xlib";
#else
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
    const std::vector<Breakage> cases = {
        {"the content folder is missing", [](const fs::path& a) { fs::remove_all(a); }, "no such folder"},
        {"a level is not JSON", [](const fs::path& a) { std::ofstream(a / "levels/Level17.json") << "{"; },
         "Level17.json"},
    };
    for (const Breakage& c : cases) {
        const fs::path assets = copiedAssets();
        c.breakIt(assets);
        bool shown = false;
        ProcessSettings settings;
        settings.timeoutSeconds = 120;
        settings.add = {"ASAN_OPTIONS=detect_leaks=0:abort_on_error=1"};
        // The player sees a window titled with the failure (the desktop's message box or the
        // game's own), and closing it ends the game.
        settings.act = [&shown](pid_t pid) {
            shown = test_support::closeWindowWhenShown(pid, "Quorbel cannot start", std::chrono::seconds(60));
        };
        const ProcessResult run = quorbel({}, assets, settings);
        EXPECT_TRUE(shown) << c.name << ": no window told the player";
        expectStoppedNaming(run, c);
        fs::remove_all(assets);
    }
#endif
}

TEST_F(StartUp, AStoredLevelWithNoSceneComesBackAsTheProgressionWouldReachIt) {
    // As many levels as there are files; past the last, play cycles through 40 up to it.
    int total = 0;
    while (fs::is_regular_file(QUORBEL_SOURCE_DIR "/assets/levels/Level" + std::to_string(total) + ".json")) ++total;
    ASSERT_GT(total, 41);
    const int cycle = total - 40;
    const std::vector<std::pair<int, int>> cases = {{-3, 0},
                                                    {total, 40},
                                                    {total + 12, 40 + (total + 12 - 40) % cycle},
                                                    {2000000000, 40 + (2000000000 - 40) % cycle},
                                                    {total - 1, total - 1}};
    for (const auto& [stored, expected] : cases) {
        {
            auto store = openStore();
            ASSERT_TRUE(store.setInt("Level", stored));
            ASSERT_TRUE(store.setInt("LevelIncrement", 77));
        }
        const ProcessResult run = quorbel({"--headless", "--frames", "5"});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        auto store = openStore();
        EXPECT_EQ(store.getInt("Level", -99), expected) << stored;
        EXPECT_EQ(store.getInt("LevelIncrement", -99), 77) << stored;
        const bool said = run.err.find("stored level " + std::to_string(stored)) != std::string::npos;
        EXPECT_EQ(said, stored != expected) << run.err;
    }
}

struct StopCase {
    const char* mode;
    std::vector<std::string> args;
    int signal;
    /// The GL driver keeps allocations past exit that the leak check can't attribute.
    bool window = false;
};

TEST_F(StartUp, StopSignalsEndEveryModeCleanlyWithTheStoreClosed) {
    // Every signal in the plainest mode; the other modes' loops ask the same flag.
    std::vector<StopCase> cases = {{"headless", {"--headless"}, SIGTERM},
                                   {"headless", {"--headless"}, SIGINT},
                                   {"headless", {"--headless"}, SIGHUP},
                                   // One known draw: a fast build reaches level 50 and more before the
                                   // signal, and which draws the planner solves is not this test's matter.
                                   {"autoplay", {"--headless", "--autoplay", "--levels", "500", "--seed", "1"}, SIGHUP}};
    if (std::getenv("DISPLAY") != nullptr) cases.push_back({"window", {"--ads-viewer", "watch"}, SIGTERM, true});
    for (const StopCase& c : cases) {
        ProcessSettings settings;
        settings.signal = c.signal;
        settings.signalAfterMs = 1500;
        settings.timeoutSeconds = 120;
        if (c.window) settings.add = {"ASAN_OPTIONS=detect_leaks=0:abort_on_error=1"};
        const ProcessResult run = quorbel(c.args, settings);
        EXPECT_EQ(run.exitCode, 0) << c.mode << " signal " << c.signal << '\n' << run.err;
        // A closed store has folded its write-ahead log back into the file.
        EXPECT_FALSE(fs::exists(data / "prefs.sqlite-wal")) << c.mode << " signal " << c.signal;
    }
}

TEST_F(StartUp, AWindowKilledFromOutsideEndsTheGameCleanly) {
    if (std::getenv("DISPLAY") == nullptr || std::system("command -v xdotool >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "needs an X display and xdotool";
    }
    ProcessSettings settings;
    settings.signalAfterMs = 1500;
    settings.timeoutSeconds = 120;
    settings.add = {"ASAN_OPTIONS=detect_leaks=0:abort_on_error=1"};
    // xkill's way: the X server drops the game's connection, window and all.
    settings.act = [](pid_t pid) {
        const std::string kill = "w=$(xdotool search --sync --pid " + std::to_string(pid) +
                                 " 2>/dev/null | head -n 1); [ -n \"$w\" ] && xdotool windowkill \"$w\"";
        EXPECT_EQ(std::system(kill.c_str()), 0);
    };
    const ProcessResult run = quorbel({"--ads-viewer", "watch"}, settings);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_FALSE(fs::exists(data / "prefs.sqlite-wal")) << "the store was left open";
    EXPECT_EQ(run.err.find("XIO"), std::string::npos) << run.err;
}

}  // namespace
