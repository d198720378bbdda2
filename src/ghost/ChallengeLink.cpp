#include "ghost/ChallengeLink.hpp"

#include "platform/core/FileText.hpp"
#include "platform/device/Device.hpp"
#include "quorbel/BuildSettings.hpp"
#include "services/GameScenes.hpp"

namespace quorbel {

namespace {

/// Level files are small; a larger one is not a level this build ships.
constexpr std::size_t maxLevelFileBytes = 1 << 20;

constexpr const char* notHere = "This challenge is for a level your version of Quorbel does not have.";

}  // namespace

std::string ChallengeLink::forPage(std::string_view code) {
    // A page shares the address it was opened at, wherever it is hosted; elsewhere the build
    // names the page.
    const std::string page = engine::Device::pageAddress().value_or(build::playLink);
    return page + std::string(pageMarker) + std::string(code);
}

std::string ChallengeLink::forDesktop(std::string_view code) { return std::string(desktopPrefix) + std::string(code); }

bool ChallengeLink::looksLikeLink(std::string_view text) {
    return text.starts_with(desktopPrefix.substr(0, 10)) || text.find(pageMarker) != std::string_view::npos;
}

std::optional<std::string_view> ChallengeLink::codeOf(std::string_view text) {
    if (text.starts_with(desktopPrefix)) return text.substr(desktopPrefix.size());
    const std::size_t marker = text.find(pageMarker);
    if (marker == std::string_view::npos || !(text.starts_with("https://") || text.starts_with("http://"))) {
        return std::nullopt;
    }
    return text.substr(marker + pageMarker.size());
}

std::optional<std::uint32_t> ChallengeLink::levelFingerprint(engine::World& world, int level) {
    if (level < 0 || level >= GameScenes::levelCount(world)) return std::nullopt;
    const engine::FileText file =
        engine::readFileText(GameScenes::levelFile(GameScenes::assetsDir(world), level), maxLevelFileBytes);
    if (!file.ok()) return std::nullopt;
    return ChallengeCode::crc32(file.text);
}

ChallengeLink::Opened ChallengeLink::open(engine::World& world, std::string_view link) {
    const std::optional<std::string_view> code = codeOf(link);
    if (!code) return {std::nullopt, ChallengeCode::message(ChallengeCode::Problem::NotACode)};
    ChallengeCode::Reading reading = ChallengeCode::decode(*code);
    if (!reading.challenge) return {std::nullopt, ChallengeCode::message(reading.problem)};
    const std::optional<std::uint32_t> here = levelFingerprint(world, reading.challenge->setup.level);
    // Another file under the same number has other obstacles, perhaps of kinds this build
    // lacks: the friend's run was not made on this level.
    if (!here || *here != reading.challenge->setup.fingerprint) return {std::nullopt, notHere};
    return {std::move(reading.challenge), {}};
}

}  // namespace quorbel
