// Which network libraries the executable loads for its database, as the dynamic loader reports
// it (LD_DEBUG=files): the shipped database is a folder of the game's content, read from the
// disk with no curl, TLS or other network library loaded; a database on loopback http loads
// curl, and its values reach the store; a curl that can't be loaded spoils only network
// databases, refused with one line that names it.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Log.hpp"
#include "platform/store/PreferencesStore.hpp"
#include "support/JsonServer.hpp"
#include "support/LoadedLibraries.hpp"
#include "support/TempDir.hpp"

namespace {

using test_support::LoadedRun;

/// curl and the libraries only it brings in (TLS, HTTP/2, SSH, Kerberos, LDAP).
const std::vector<std::string_view> networkLibraries = {"libcurl",    "libssl",   "libcrypto", "libgnutls",
                                                        "libnghttp2", "libssh",   "libgssapi", "libkrb5",
                                                        "libldap",    "librtmp"};

class NetworkLibraries : public ::testing::Test {
protected:
    LoadedRun quorbel(std::vector<std::string> args, test_support::ProcessSettings settings = {}) {
        args.insert(args.begin(), {"--headless", "--network", "on", "--data-dir", (scratch / "data").string(),
                                   "--assets", QUORBEL_SOURCE_DIR "/assets"});
        return test_support::runListingLibraries(QUORBEL_EXECUTABLE, args, scratch.path(), settings);
    }

    std::string stored(std::string_view key) {
        engine::Log log;
        log.setSink({});
        auto opened = engine::PreferencesStore::open(scratch / "data", log);
        EXPECT_TRUE(opened.ok());
        return opened.ok() ? opened.store().getString(key, "") : std::string();
    }

    test_support::TempDir scratch{"network-libraries"};
};

TEST_F(NetworkLibraries, TheShippedDatabaseIsReadWithNoNetworkLibrary) {
    const LoadedRun run = quorbel({"--frames", "120"});
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    ASSERT_NE(run.startingWith({"libsqlite3"}), "") << "the loader's report was not read: " << run.all();
    EXPECT_EQ(run.startingWith(networkLibraries), "");
    // The folder was read all the same: both of its values are in the store.
    EXPECT_EQ(stored("colors"), test_support::readWhole(QUORBEL_SOURCE_DIR "/assets/remote/colors.json"));
    EXPECT_EQ(stored("appConfig"), test_support::readWhole(QUORBEL_SOURCE_DIR "/assets/remote/app_config.json"));
}

TEST_F(NetworkLibraries, AnHttpDatabaseLoadsCurlAndItsValuesArrive) {
    test_support::JsonServer server;
    // A list the shipped folder doesn't hold, so the stored value can only have come from the server.
    const std::string themes = R"([{"name": "Loopback", "background": "#102030", "obstacle": "#405060",)"
                               R"( "player": "#708090", "playertrails": "#FFFFFF", "raodcolor": "#A0B0C0",)"
                               R"( "textcolor": "#D0E0F0"}])";
    server.set("colors", themes);
    const std::string url = server.baseUrl();
    // Headless frames are not paced: a run may end before the answer is in, so a few are allowed.
    LoadedRun run;
    for (int attempt = 0; attempt < 5 && stored("colors") != themes; ++attempt) {
        run = quorbel({"--frames", "600", "--database-url", url});
        ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
        EXPECT_NE(run.startingWith({"libcurl"}), "") << run.all();
    }
    EXPECT_GE(server.hits("colors"), 1);
    EXPECT_EQ(stored("colors"), themes);
}

TEST_F(NetworkLibraries, ABrokenCurlRefusesNetworkDatabasesInOneLineAndLeavesTheFolderAlone) {
    // Found first by the loader under curl's own soname, as a damaged install would leave it.
    const test_support::TempDir libraries{"broken-curl"};
    { std::ofstream(libraries / QUORBEL_CURL_SONAME) << "not a library\n"; }
    test_support::ProcessSettings settings;
    settings.add = {"LD_LIBRARY_PATH=" + libraries.path().string()};

    const LoadedRun network = quorbel({"--frames", "1", "--database-url", "http://127.0.0.1:1/"}, settings);
    EXPECT_EQ(network.result.exitCode, 64) << network.result.err;
    const auto said = test_support::lines(network.result.err);
    ASSERT_EQ(said.size(), 1u) << network.result.err;
    EXPECT_NE(said[0].find(QUORBEL_CURL_SONAME), std::string::npos) << said[0];

    const LoadedRun folder = quorbel({"--frames", "120"}, settings);
    EXPECT_EQ(folder.result.exitCode, 0) << folder.result.err;
    EXPECT_EQ(stored("colors"), test_support::readWhole(QUORBEL_SOURCE_DIR "/assets/remote/colors.json"));
}

}  // namespace
