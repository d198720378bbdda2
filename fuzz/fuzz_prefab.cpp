// Template (prefab) files as the game loads them: Resources::parseTemplate, which every
// template file of assets/Prefabs goes through, with every component reader the game
// registers (graphics, effects, physics, UI, game behaviours). A template that loads is
// copied into a running level a little ahead of the body, the way obstacles and skins are,
// and runs a few frames there (its rigid bodies fall onto the road, its triggers meet the
// level's, its motions and rotators turn), then is removed again with its template.
//
// Properties beyond "no crash": a file that fails gives one line naming the file; a template
// that loads, and its copy while it runs, sit at finite coordinates with a finite scale.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "session/GameSession.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Ref.hpp"
#include "platform/core/Resources.hpp"
#include "platform/core/World.hpp"
#include "support/FuzzGame.hpp"
#include "support/Require.hpp"

namespace {

constexpr int runFrames = 2;
const glm::vec3 dropPoint{0.0f, 3.0f, 20.0f};

bool finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool finite(glm::quat q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }

void checkFinite(engine::GameObject& tree, const char* what) {
    tree.forEachInTree([what](engine::GameObject& o) {
        const engine::Transform& t = o.transform();
        FUZZ_REQUIRE(finite(t.localPosition()) && finite(t.localRotation()) && finite(t.localScale()), what);
    });
}

/// The game with a level loaded, where copies of the template run.
quorbel_fuzz::FuzzGame& stage() {
    quorbel_fuzz::FuzzGame& game = quorbel_fuzz::FuzzGame::next();
    if (game.world().sceneName() != "Level1") {
        static const std::string shipped = [] {
            std::ifstream in(std::filesystem::path(QUORBEL_SOURCE_DIR "/assets") / "levels" / "Level1.json");
            return std::string(std::istreambuf_iterator<char>(in), {});
        }();
        game.writeLevel(1, shipped);
        FUZZ_REQUIRE(game.world().loadSceneNow("Level1"), "the shipped Level1 loads");
        game.session().runFrames(1);
    }
    return game;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    quorbel_fuzz::FuzzGame& game = stage();
    engine::World& world = game.world();
    engine::TemplateLoad load = world.resources().parseTemplate(text, "Fuzz.json");
    if (!load.ok()) {
        FUZZ_REQUIRE(load.templates.empty(), "a template file that fails gives no template");
        FUZZ_REQUIRE(load.error.rfind("Fuzz.json: ", 0) == 0 && load.error.find('\n') == std::string::npos,
                     "a bad template file gives one line naming the file");
        return 0;
    }
    FUZZ_REQUIRE(load.templates.size() == 1, "a template file gives one template");
    engine::GameObject& original = *load.templates.front();
    checkFinite(original, "a loaded template sits at finite coordinates with a finite scale");
    // A handle: the copy's own behaviours may remove it while it runs.
    const engine::Ref<engine::GameObject> copy = &world.instantiate(original, dropPoint, glm::quat(1, 0, 0, 0));
    game.session().runFrames(runFrames);
    if (engine::GameObject* running = copy.get()) {
        checkFinite(*running, "a running copy of a template stays at finite coordinates with a finite scale");
        world.destroy(*running);
        game.session().runFrames(1);
    }
    world.destroyTemplate(original);
    return 0;
}
