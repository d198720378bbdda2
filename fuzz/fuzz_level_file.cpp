// Level files (assets/levels/Level<N>.json) as the game loads them: the input is written as
// Level1.json of a running headless game's assets, the scene "Level1" is loaded through the
// scene catalog (LevelFile::load, then LevelScene), and a loaded level runs a few frames with
// the screen held, so placement, the road mesh and collider, the obstacles' motion and the
// body's first moves all run on what the file said.
//
// Properties beyond "no crash": a file LevelFile::parse rejects never loads, and fails with one
// line naming the file; a file it accepts loads unless it names an obstacle template that does
// not exist; a failed load leaves nothing of the level behind; a loaded level has its body
// and controller, and everything in it stays at finite coordinates while it runs.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "session/GameSession.hpp"
#include "level/PlayerMovement.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "run/LevelManager.hpp"
#include "scenes/LevelData.hpp"
#include "scenes/LevelFile.hpp"
#include "support/FuzzGame.hpp"
#include "support/Require.hpp"

namespace {

constexpr int heldFrames = 5;

bool finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

void checkFailure(engine::World& world, bool parses) {
    const std::string& error = world.lastSceneError();
    FUZZ_REQUIRE(!error.empty() && error.find('\n') == std::string::npos, "a failed level load gives one line");
    if (!parses) {
        FUZZ_REQUIRE(error.find("Level1.json: ") != std::string::npos, "a bad level file's line names the file");
    } else {
        FUZZ_REQUIRE(error.find("no obstacle template") != std::string::npos,
                     "a level file that parses loads unless it names a missing template");
    }
    for (const auto& root : world.roots()) {
        FUZZ_REQUIRE(root->keptAcrossLoads(), "a failed level load leaves nothing of the level behind");
    }
}

void checkRunning(engine::World& world) {
    FUZZ_REQUIRE(quorbel::LevelManager::manager && quorbel::PlayerMovement::movement,
                 "a loaded level has its controller and its body");
    for (const auto& root : world.roots()) {
        root->forEachInTree([](engine::GameObject& o) {
            FUZZ_REQUIRE(finite(o.transform().position()), "everything in a running level stays at finite coordinates");
        });
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    quorbel_fuzz::FuzzGame& game = quorbel_fuzz::FuzzGame::next();
    engine::World& world = game.world();
    game.writeLevel(1, text);

    quorbel::LevelData level;
    std::string parseError;
    const bool parses = quorbel::LevelFile::parse(text, "Level1.json", level, parseError);
    if (!world.loadSceneNow("Level1")) {
        checkFailure(world, parses);
        return 0;
    }
    FUZZ_REQUIRE(parses, "a level file LevelFile::parse rejects never loads");
    world.input().setPointerHeld(true);
    game.session().runFrames(heldFrames);
    world.input().setPointerHeld(false);
    checkRunning(world);
    return 0;
}
