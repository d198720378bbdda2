// What a windowed frame costs on each screen of the game: the whole frame as the window runs
// it (game logic, physics, drawing, the swap), in a 540 x 960 window, and the draw calls the
// screen's last frame made. Software GL (llvmpipe) shares the machine with the game, so these
// figures say whether a phone-sized picture keeps 60 Hz where no GPU helps; llvmpipe gets two
// threads (LP_NUM_THREADS=2, unless the environment says otherwise), as on a small machine.
// Frames are timed one by one and reported as counters: mean and p99 (ms), and the draws and
// UI quads of the last frame. It needs an X display:
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/release/bench/render/bench_render

#include <benchmark/benchmark.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../BenchSettings.hpp"
#include "session/GameSession.hpp"
#include "ghost/GhostRace.hpp"
#include "ghost/GhostStore.hpp"
#include "level/PlayerMovement.hpp"
#include "menus/HomeManager.hpp"
#include "menus/PlayerSkinManager.hpp"
#include "platform/core/FrameStats.hpp"
#include "platform/core/World.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/Window.hpp"
#include "platform/ui/UIButton.hpp"
#include "run/LevelManager.hpp"
#include "services/GameManager.hpp"

namespace {

/// The one window every screen is drawn in: opened once, since an X server under load may
/// refuse a connection now and then, and a window per screen would measure that too.
struct Display {
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::Renderer> renderer;
    std::string error;

    static Display& get() {
        static Display display = [] {
            Display d;
            engine::WindowSettings w;
            w.width = 540;
            w.height = 960;
            w.vsync = false;
            w.resizable = false;
            w.followFocus = false;
            d.window = engine::Window::open(w, d.error);
            if (d.window) d.renderer = engine::Renderer::create(*d.window, engine::RendererSettings{}, d.error);
            return d;
        }();
        return display;
    }
};

/// A started game on a fresh data directory, drawn into the window.
struct Screen {
    engine::Window* window = nullptr;
    engine::Renderer* renderer = nullptr;
    std::unique_ptr<quorbel::GameSession> session;
    std::filesystem::path dataDir;

    Screen() = default;
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;
    ~Screen() {
        session.reset();
        std::error_code ignored;
        if (!dataDir.empty()) std::filesystem::remove_all(dataDir, ignored);
    }

    bool open(std::string& error) {
        Display& display = Display::get();
        if (!display.renderer) {
            error = display.error;
            return false;
        }
        window = display.window.get();
        renderer = display.renderer.get();
        // A data directory of its own: the store locks its folder against a second game.
        std::string pattern = (std::filesystem::temp_directory_path() / "quorbel-bench-render-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            error = std::string("no data directory: ") + std::strerror(errno);
            return false;
        }
        dataDir = pattern;
        quorbel::GameSession::Failure failure{};
        session = quorbel::GameSession::open(bench::gameSettings(dataDir), failure, error);
        if (!session || !session->start()) {
            error = "the game did not start";
            return false;
        }
        session->world().setDrawHook([this] { renderer->render(session->world(), window->drawableSize()); });
        // The ad service initialises and loads its first video, as on the home screen.
        frames(60);
        return true;
    }
    engine::World& world() { return session->world(); }
    /// One frame as the window runs it: the game's frame with its drawing, then the swap.
    void frame() {
        session->runFrames(1);
        window->swapBuffers();
    }
    void frames(int count, bool held = false) {
        world().input().setPointerHeld(held);
        for (int i = 0; i < count; ++i) frame();
    }
    void open(const std::string& scene) {
        if (!world().loadSceneNow(scene)) std::abort();
    }
};

quorbel::LevelManager& level() { return *quorbel::LevelManager::manager; }

/// Level 1 after `count` frames of running.
void running(Screen& s, int count = 30) {
    s.open("Level1");
    s.frames(count, true);
}

/// The body shatters on an obstacle; `video`: a continue may be offered.
void hit(bool video) {
    level().isRewordShow = video;
    quorbel::PlayerMovement::movement->explode();
    level().gameOver(1.5f);
}

/// How each screen is reached from a game on its home screen, and whether the pointer is held
/// while its frames are timed.
struct Recipe {
    std::function<void(Screen&)> reach;
    bool held = false;
};

Recipe recipe(const std::string& name) {
    if (name == "home") return {[](Screen& s) { s.frames(30); }};
    if (name == "share") {
        return {[](Screen& s) {
            s.world().findObjectOfType<quorbel::HomeManager>()->shareGame();
            s.frames(40);
        }};
    }
    if (name == "shop") {
        return {[](Screen& s) {
            s.open("PlayerSkinScene");
            s.frames(30);
        }};
    }
    if (name == "unlock") {
        return {[](Screen& s) {
            quorbel::GameManager::manager->setScore(5000);
            s.open("PlayerSkinScene");
            s.frames(5);
            auto* shop = s.world().findObjectOfType<quorbel::PlayerSkinManager>();
            engine::GameObject& page = shop->skinScrollContainer->child(0).child(0);
            if (!page.child(2).child(4).getComponent<engine::UIButton>()->click()) std::abort();
            s.frames(40);
        }};
    }
    if (name == "level") return {[](Screen& s) { running(s); }, true};
    if (name == "ghost") {
        // The running level above with the player's ghost racing: a stored run of Level1 that
        // pressed 15 frames later, so it runs a few units behind the body, in view.
        return {[](Screen& s) {
            quorbel::Challenge best;
            best.setup.level = 1;
            best.run.held.assign(15, false);
            best.run.held.resize(4000, true);
            best.run.finished = true;
            best.run.progress = 1000;
            quorbel::GamePreferences& prefs = quorbel::GameManager::manager->preferences();
            if (!quorbel::GhostStore::save(prefs, quorbel::GhostStore::key(1), best)) std::abort();
            running(s);
            const quorbel::GhostRace* race = quorbel::GhostRace::race.get();
            if (race == nullptr || race->ghostObject() == nullptr || !race->ghostObject()->activeSelf()) std::abort();
        }, true};
    }
    if (name == "hit") {
        // The frames right after a hit: 64 pieces fly and land, the flash and shake play.
        return {[](Screen& s) {
            running(s, 60);
            hit(true);
        }};
    }
    if (name == "pause") {
        return {[](Screen& s) {
            running(s);
            level().showPauseMenu();
            s.frames(40);
        }};
    }
    if (name == "restart" || name == "continue") {
        // The offer after a hit: a continue when a video may be watched, else the restart.
        const bool video = name == "continue";
        return {[video](Screen& s) {
            running(s);
            hit(video);
            s.frames(100);
        }};
    }
    if (name == "reward") {
        return {[](Screen& s) {
            running(s);
            level().showDiamondMenu();
            s.frames(70);
        }};
    }
    if (name == "complete") {
        return {[](Screen& s) {
            running(s);
            level().finishGame();
            s.frames(60);
        }};
    }
    std::abort();
}

void BM_ScreenFrame(benchmark::State& state, const std::string& name) {
    Screen screen;
    std::string error;
    if (!screen.open(error)) {
        state.SkipWithError(("no window: " + error).c_str());
        return;
    }
    const Recipe r = recipe(name);
    r.reach(screen);
    screen.world().input().setPointerHeld(r.held);
    // Timed as the game's --stats times its frames.
    engine::FrameStats stats;
    for (auto _ : state) {
        stats.beginFrame();
        screen.frame();
        stats.endFrame();
    }
    state.counters["mean_ms"] = stats.meanMs();
    state.counters["p99_ms"] = stats.p99Ms();
    state.counters["draws"] = screen.renderer->stats().drawCalls;
    state.counters["ui_quads"] = screen.renderer->stats().uiQuads;
}

// 180 frames: three seconds of each screen (the hit's whole shatter).
const int registered = [] {
    for (const char* name : {"home", "share", "shop", "unlock", "level", "ghost", "hit", "pause", "continue", "restart", "reward", "complete"}) {
        benchmark::RegisterBenchmark((std::string("BM_ScreenFrame/") + name).c_str(), BM_ScreenFrame, std::string(name))
            ->Iterations(180)
            ->Unit(benchmark::kMillisecond);
    }
    return 0;
}();

}  // namespace

int main(int argc, char** argv) {
    // Read by Mesa when the context is made; a figure measured with other threads would not
    // say what it says.
    setenv("LP_NUM_THREADS", "2", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
