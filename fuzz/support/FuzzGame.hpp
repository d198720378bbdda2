#pragma once
// A whole headless game for the content-loading targets, started the way the executable
// starts it: its store on a scratch directory, no network, and an assets folder of its own
// that holds the shipped Prefabs and a levels folder the target writes its level into.
//
// The game is made again every `inputsPerGame` inputs: a world keeps every material a template
// names and every template folder it loaded, so one world for millions of inputs would grow
// without bound for reasons that say nothing about one input.

#include <filesystem>
#include <memory>
#include <string_view>

#include "support/ScratchDir.hpp"

namespace engine {
class World;
}

namespace quorbel {
class GameSession;
}

namespace quorbel_fuzz {

class FuzzGame {
public:
    static constexpr int inputsPerGame = 2000;

    /// Makes the assets folder and starts the game.
    FuzzGame();
    ~FuzzGame();
    FuzzGame(const FuzzGame&) = delete;
    FuzzGame& operator=(const FuzzGame&) = delete;

    /// The one game of this process, past the launcher scene; made again when it is due.
    static FuzzGame& next();

    /// The running game's world.
    engine::World& world();
    /// The running game (frames are run through it).
    quorbel::GameSession& session() { return *session_; }
    /// Writes `text` as level file `number` of this game's assets.
    void writeLevel(int number, std::string_view text) const;

private:
    void open();

    ScratchDir scratch_{"game"};
    std::unique_ptr<quorbel::GameSession> session_;
    int inputs_ = 0;
};

}  // namespace quorbel_fuzz
