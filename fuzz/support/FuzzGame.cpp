#include "support/FuzzGame.hpp"

#include <stdexcept>
#include <string>

#include "session/GameSession.hpp"
#include "platform/core/World.hpp"
#include "services/GameScenes.hpp"

namespace quorbel_fuzz {

FuzzGame::FuzzGame() {
    const std::filesystem::path assets = scratch_.path() / "assets";
    std::filesystem::create_directories(assets / "levels");
    // The shipped templates, unchanged: the level loader places them by name.
    std::filesystem::create_directory_symlink(std::filesystem::path(QUORBEL_SOURCE_DIR "/assets") / "Prefabs",
                                              assets / "Prefabs");
    open();
}

FuzzGame::~FuzzGame() = default;

FuzzGame& FuzzGame::next() {
    static FuzzGame game;
    // With inputsPerGame at 2000, calls 1 to 2000 share one game; call 2001 opens a new one and
    // counts as its first input.
    if (++game.inputs_ > inputsPerGame) {
        game.inputs_ = 1;
        game.open();
    }
    return game;
}

void FuzzGame::open() {
    session_.reset();
    std::filesystem::remove_all(scratch_.path() / "data");
    // The game checks every level file before it starts, and the last input may have left a
    // broken Level1 behind: start each game on the shipped levels.
    std::filesystem::copy(std::filesystem::path(QUORBEL_SOURCE_DIR "/assets") / "levels", scratch_.path() / "assets" / "levels",
                          std::filesystem::copy_options::overwrite_existing | std::filesystem::copy_options::recursive);
    quorbel::SessionSettings settings;
    settings.dataDir = scratch_.path() / "data";
    settings.assetsDir = scratch_.path() / "assets";
    settings.network = false;
    settings.logToStderr = false;
    quorbel::GameSession::Failure failure{};
    std::string message;
    session_ = quorbel::GameSession::open(settings, failure, message);
    if (session_ == nullptr) throw std::runtime_error("cannot open the game: " + message);
    if (!session_->start()) throw std::runtime_error("cannot start the game: " + session_->startError());
    // The launcher's first frames: the GameManager is made and the ad service starts.
    session_->runFrames(2);
}

engine::World& FuzzGame::world() { return session_->world(); }

void FuzzGame::writeLevel(int number, std::string_view text) const {
    scratch_.write(quorbel::GameScenes::levelFile("assets", number), text);
}

}  // namespace quorbel_fuzz
