/*
 * Picks a base directory for a fuzz process's scratch files, creates the directory there through
 * its member, and replaces files inside it on request.
 */
#include "support/ScratchDir.hpp"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace quorbel_fuzz {

namespace {

std::filesystem::path baseDirectory() {
    // QUORBEL_FUZZ_TMP wins, so a run can be pointed somewhere with room; then memory, then /tmp.
    if (const char* chosen = std::getenv("QUORBEL_FUZZ_TMP"); chosen != nullptr && *chosen != '\0') return chosen;
    std::error_code ec;
    // The error_code overload reports a missing /dev/shm as false instead of throwing; access()
    // then rules out one that exists but can't be written by this user.
    if (std::filesystem::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0) return "/dev/shm";
    return std::filesystem::temp_directory_path();
}

}  // namespace

ScratchDir::ScratchDir(std::string_view label) : dir_("fuzz-" + std::string(label), baseDirectory()) {}

void ScratchDir::write(const std::filesystem::path& file, std::string_view bytes) const {
    std::ofstream out(path() / file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + (path() / file).string());
}

}  // namespace quorbel_fuzz
