#pragma once
// What every benchmark that runs the whole game opens it with. Needs QUORBEL_SOURCE_DIR.

#include <filesystem>

#include "session/GameSession.hpp"

namespace bench {

/// The shipped content, offline and quiet (no log lines on the terminal), its store in `dataDir`.
inline quorbel::SessionSettings gameSettings(const std::filesystem::path& dataDir) {
    quorbel::SessionSettings settings;
    settings.dataDir = dataDir;
    settings.assetsDir = QUORBEL_SOURCE_DIR "/assets";
    settings.network = false;
    settings.logToStderr = false;
    return settings;
}

}  // namespace bench
