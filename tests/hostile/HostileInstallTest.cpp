// A broken install as a damaged disk, an interrupted upgrade or a stray file leaves it: the
// window module or curl's library cut short, a folder in a library's place, a module of
// another release or one with an incomplete entry. Each stops what needed it with one line
// naming what is wrong and how to mend it: never a signal from inside the loader, and no code
// of a refused module runs.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include "support/Process.hpp"
#include "support/TempDir.hpp"

namespace {

namespace fs = std::filesystem;
using test_support::lines;
using test_support::ProcessResult;
using test_support::ProcessSettings;

/// The first `bytes` bytes of `from`, as a copy cut short leaves them.
void copyCut(const fs::path& from, const fs::path& to, std::uintmax_t bytes) {
    std::ifstream in(from, std::ios::binary);
    std::string head(static_cast<std::size_t>(bytes), '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    std::ofstream(to, std::ios::binary) << head;
}

class HostileInstall : public ::testing::Test {
protected:
    /// An install of the executable under scratch (copied once), its module made by `place`.
    fs::path install(const std::function<void(const fs::path& module)>& place) {
        const fs::path executable = scratch / "bin" / "quorbel";
        const fs::path module = scratch / "lib" / "quorbel" / "quorbel-window.so";
        if (!fs::exists(executable)) {
            fs::create_directories(executable.parent_path());
            fs::copy_file(QUORBEL_EXECUTABLE, executable);
        }
        fs::remove_all(module);
        fs::create_directories(module.parent_path());
        place(module);
        return executable;
    }

    ProcessResult quorbel(const fs::path& executable, std::vector<std::string> args, ProcessSettings settings = {}) {
        args.insert(args.begin(), {"--network", "off", "--data-dir", (scratch / "data").string(), "--assets",
                                   QUORBEL_SOURCE_DIR "/assets"});
        settings.add.push_back("ASAN_OPTIONS=detect_leaks=0:abort_on_error=1");
        settings.timeoutSeconds = 120;
        return test_support::runProcess(executable, args, settings);
    }

    test_support::TempDir scratch{"hostile-install"};
};

/// Exactly one "quorbel: " line, naming each of `named`.
void expectOneLineNaming(const ProcessResult& run, const std::vector<std::string>& named) {
    const auto said = lines(run.err);
    const auto ours = std::count_if(said.begin(), said.end(), [](const std::string& l) { return l.starts_with("quorbel: "); });
    EXPECT_EQ(ours, 1) << run.err;
    for (const std::string& n : named) EXPECT_NE(run.err.find(n), std::string::npos) << n << " in\n" << run.err;
}

struct BrokenModule {
    const char* name;
    std::function<void(const fs::path& module)> place;
    std::vector<std::string> named;
};

#ifndef QUORBEL_NO_WINDOW_MODULE
TEST_F(HostileInstall, ABrokenWindowModuleIsOneLineAndNoneOfItsCodeRuns) {
    const fs::path built = QUORBEL_WINDOW_MODULE;
    const std::vector<BrokenModule> cases = {
        {"cut in half", [&](const fs::path& m) { copyCut(built, m, fs::file_size(built) / 2); }, {"cut short", "reinstall"}},
        {"cut past its headers", [&](const fs::path& m) { copyCut(built, m, 4096); }, {"cut short", "reinstall"}},
        {"a folder", [](const fs::path& m) { fs::create_directory(m); }, {"a folder", "reinstall"}},
        {"another release", [](const fs::path& m) { fs::copy_file(QUORBEL_OTHER_RELEASE_MODULE, m); },
         {"0.0.0-other", "reinstall"}},
        {"an incomplete entry", [](const fs::path& m) { fs::copy_file(QUORBEL_INCOMPLETE_MODULE, m); },
         {"incomplete", "reinstall"}},
    };
    for (const BrokenModule& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path executable = install(c.place);
        const fs::path mark = scratch / "constructor-ran";
        ProcessSettings settings;
        settings.add = {"QUORBEL_FIXTURE_MARK=" + mark.string()};
        const ProcessResult run = quorbel(executable, {"--frames", "3", "--mute"}, settings);
        EXPECT_EQ(run.exitCode, 1) << run.err;
        expectOneLineNaming(run, c.named);
        EXPECT_NE(run.err.find((scratch / "lib" / "quorbel" / "quorbel-window.so").string()), std::string::npos) << run.err;
        EXPECT_FALSE(fs::exists(mark)) << "the refused module's constructor ran";
        // A headless run needs no module at all.
        EXPECT_EQ(quorbel(executable, {"--headless", "--frames", "2"}).exitCode, 0);
    }
}
#endif

TEST_F(HostileInstall, ACurlCutShortRefusesNetworkDatabasesInOneLineWithoutASignal) {
    // Found first by the loader under curl's own soname, as a torn upgrade would leave it.
    const fs::path libraries = scratch / "libraries";
    fs::create_directories(libraries);
    const fs::path curl = fs::canonical(QUORBEL_CURL_SONAME_FILE);
    ProcessSettings settings;
    settings.add = {"LD_LIBRARY_PATH=" + libraries.string()};
    for (const std::uintmax_t bytes : {fs::file_size(curl) / 2, std::uintmax_t{2048}}) {
        SCOPED_TRACE(bytes);
        copyCut(curl, libraries / QUORBEL_CURL_SONAME, bytes);
        const ProcessResult run = quorbel(QUORBEL_EXECUTABLE, {"--headless", "--frames", "1", "--database-url",
                                                               "http://127.0.0.1:1/"}, settings);
        EXPECT_EQ(run.exitCode, 64) << run.err;
        expectOneLineNaming(run, {QUORBEL_CURL_SONAME, "cut short", "reinstall"});
    }
}

}  // namespace
