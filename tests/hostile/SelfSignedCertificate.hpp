#pragma once
// A certificate for 127.0.0.1 signed by nobody the game trusts, made with the openssl tool
// once per test run (nothing of the kind is checked in).

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "support/TempDir.hpp"

namespace hostile {

struct SelfSignedCertificate {
    std::filesystem::path certFile;
    std::filesystem::path keyFile;

    /// The run's certificate, made on first use; nullptr when openssl failed.
    static const SelfSignedCertificate* forThisRun() {
        static const test_support::TempDir dir{"hostile-tls"};
        static const std::unique_ptr<SelfSignedCertificate> made = make(dir.path());
        return made.get();
    }

private:
    static std::unique_ptr<SelfSignedCertificate> make(const std::filesystem::path& dir) {
        auto certificate = std::make_unique<SelfSignedCertificate>();
        certificate->certFile = dir / "loopback.pem";
        certificate->keyFile = dir / "loopback.key";
        const std::string command =
            "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2"
            " -subj /CN=quorbel-hostile -addext subjectAltName=IP:127.0.0.1 -keyout '" +
            certificate->keyFile.string() + "' -out '" + certificate->certFile.string() + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0) return nullptr;
        return certificate;
    }
};

}  // namespace hostile
