// https against a loopback server with a certificate made for the test run: rejected while
// untrusted, accepted once its certificate is the trusted CA, and rejected again when the
// trusted certificate names another host. Together they show verification is on, not broken.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "FrameLoop.hpp"
#include "LoopbackServer.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/MainThreadQueue.hpp"
#include "platform/remote/RemoteDatabase.hpp"
#include "support/TempDir.hpp"

using engine::ReadResult;
using engine::RemoteDatabase;
using engine::RemoteSettings;

namespace {

// The servers all answer /colors.json with this same text, so a matching body doesn't say which
// one sent it. Tests that care about the sender check hits() as well.
const char* const kValue = "{\"theme\": \"night\"}";

// Writes <name>.pem and <name>.key into `dir`: a self-signed certificate for `subjectAltName`.
void makeCertificate(const test_support::TempDir& dir, const std::string& name, const std::string& subjectAltName) {
    const std::string base = (dir.path() / name).string();
    // Both certificates carry the same CN, so subjectAltName is the only part that ties one to a
    // host. With -nodes the key is written without a passphrase, and the quotes around the file
    // names keep the shell from splitting a path with spaces.
    const std::string command = "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes"
                                " -days 2 -subj /CN=quorbel-test -addext subjectAltName=" +
                                subjectAltName + " -keyout '" + base + ".key' -out '" + base +
                                ".pem' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

class RemoteTlsTest : public ::testing::Test {
protected:
    // Runs once for the whole suite, so the openssl processes are started once per certificate and
    // not once per test. The directory has to be static for that reason.
    static void SetUpTestSuite() {
        dir_ = new test_support::TempDir("remote-tls");
        makeCertificate(*dir_, "loopback", "IP:127.0.0.1");
        makeCertificate(*dir_, "elsewhere", "DNS:elsewhere.invalid");
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    static std::string file(const std::string& name) { return (dir_->path() / name).string(); }

    void SetUp() override {
        ASSERT_FALSE(HasFatalFailure());
        log_.setSink({});
        tls_ = std::make_unique<LoopbackServer>(file("loopback.pem"), file("loopback.key"));
        wrongHost_ = std::make_unique<LoopbackServer>(file("elsewhere.pem"), file("elsewhere.key"));
        // Base URLs are read for the redirects before start() is called, so a server's address
        // must be settled when it is constructed. Answers and redirects are registered before the
        // server runs.
        for (LoopbackServer* server : {tls_.get(), wrongHost_.get()}) {
            server->answer("/colors.json", 200, kValue);
        }
        tls_->redirect("/down.json", 302, http_.baseUrl() + "colors.json");
        http_.answer("/colors.json", 200, kValue);
        http_.redirect("/up.json", 302, tls_->baseUrl() + "colors.json");
        tls_->start();
        wrongHost_->start();
        http_.start();
    }

    // Each call builds its own RemoteDatabase, so trust settings can't carry over from an earlier
    // read. Callers pass the path without a suffix: "colors" is requested from the server as
    // /colors.json.
    ReadResult read(const std::string& baseUrl, const std::string& path, RemoteSettings settings) {
        RemoteDatabase db(queue_, log_, std::move(settings));
        db.setBaseUrl(baseUrl);
        return FrameLoop(db, queue_).read(path);
    }

    static RemoteSettings trusting(const std::string& certificate) {
        RemoteSettings settings;
        // A self-signed certificate is its own issuer, so the file the server presents can also
        // serve as the CA file.
        settings.caFile = file(certificate);
        return settings;
    }

    static test_support::TempDir* dir_;
    engine::Log log_;
    engine::MainThreadQueue queue_;
    LoopbackServer http_;
    std::unique_ptr<LoopbackServer> tls_;
    std::unique_ptr<LoopbackServer> wrongHost_;
};

test_support::TempDir* RemoteTlsTest::dir_ = nullptr;

}  // namespace

TEST_F(RemoteTlsTest, UntrustedCertificateIsRejected) {
    const ReadResult result = read(tls_->baseUrl(), "colors", {});
    EXPECT_TRUE(result.failed);
    EXPECT_EQ(result.error, "TLS certificate not trusted");
    // No hits means the connection ended in the handshake, before a request was sent.
    EXPECT_EQ(tls_->hits("/colors.json"), 0);
}

TEST_F(RemoteTlsTest, TrustedCertificateIsAccepted) {
    const ReadResult result = read(tls_->baseUrl(), "colors", trusting("loopback.pem"));
    ASSERT_FALSE(result.failed) << result.error;
    EXPECT_TRUE(result.exists);
    EXPECT_EQ(result.rawJson, kValue);
}

TEST_F(RemoteTlsTest, TrustedCertificateForAnotherHostIsRejected) {
    // The issuer is trusted here, which leaves the host name as the only ground for refusal.
    const ReadResult result = read(wrongHost_->baseUrl(), "colors", trusting("elsewhere.pem"));
    EXPECT_TRUE(result.failed);
    EXPECT_EQ(result.error, "TLS certificate not trusted");
    EXPECT_EQ(wrongHost_->hits("/colors.json"), 0);
}

TEST_F(RemoteTlsTest, RedirectMayUpgradeToHttps) {
    const ReadResult result = read(http_.baseUrl(), "up", trusting("loopback.pem"));
    ASSERT_FALSE(result.failed) << result.error;
    EXPECT_EQ(result.rawJson, kValue);
    // The plain server holds the same value under the same path, so this count is what proves the
    // redirect was followed to https.
    EXPECT_EQ(tls_->hits("/colors.json"), 1);
}

TEST_F(RemoteTlsTest, RedirectMayNotDropToPlainHttp) {
    // The certificate is trusted and the target would answer, so only the redirect rule can make
    // this read fail.
    const ReadResult result = read(tls_->baseUrl(), "down", trusting("loopback.pem"));
    EXPECT_TRUE(result.failed);
    EXPECT_EQ(result.error, "redirect target not accepted");
    EXPECT_EQ(http_.hits("/colors.json"), 0);
}
