// A window's start and end on a machine that won't have it: a DISPLAY naming no running
// server is said with that display's name, in one line (none of SDL's or Wayland's own), and
// a screenshot the system refuses to hold ends the run with a failure, not a saved picture.

#include <gtest/gtest.h>

#include "support/Process.hpp"
#include "support/TempDir.hpp"

namespace {

using test_support::lines;
using test_support::ProcessResult;
using test_support::ProcessSettings;

class HostileDisplay : public ::testing::Test {
protected:
    ProcessResult quorbel(std::vector<std::string> args, ProcessSettings settings = {}) {
        args.insert(args.begin(), {"--network", "off", "--mute", "--data-dir", (scratch / "data").string(), "--assets",
                                   QUORBEL_SOURCE_DIR "/assets"});
        // The GL driver keeps allocations past exit that the leak check can't attribute.
        settings.add.push_back("ASAN_OPTIONS=detect_leaks=0:abort_on_error=1");
        settings.timeoutSeconds = 120;
        return test_support::runProcess(QUORBEL_EXECUTABLE, args, settings);
    }
    test_support::TempDir scratch{"hostile-display"};
};

TEST_F(HostileDisplay, ADisplayWithNoServerIsNamedInOneLine) {
    ProcessSettings noServer;
    // A display number no server on this machine listens on, and no runtime folder.
    noServer.unset = {"WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "SDL_VIDEODRIVER"};
    noServer.add = {"DISPLAY=:977"};
    const ProcessResult run = quorbel({"--frames", "3"}, noServer);
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_EQ(lines(run.err).size(), 1u) << run.err;
    EXPECT_NE(run.err.find("\":977\""), std::string::npos) << run.err;
}

TEST_F(HostileDisplay, AScreenshotTheSystemRefusesEndsTheRunWithAFailure) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
    for (const char* file : {"/dev/full", "/proc/version"}) {
        SCOPED_TRACE(file);
        const ProcessResult run = quorbel({"--frames", "2", "--screenshot", file});
        EXPECT_EQ(run.exitCode, 1) << run.err;
        EXPECT_EQ(run.out.find("screenshot:"), std::string::npos) << run.out;
        EXPECT_NE(run.err.find(std::string("could not write ") + file), std::string::npos) << run.err;
    }
}

}  // namespace
