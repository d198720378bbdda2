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

#include <algorithm>
#include <cerrno>
#include <chrono>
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
#include "platform/graphics/MeshRenderer.hpp"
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

/// Stores as level `level`'s best a finished run held from its 16th frame on: raced by a run
/// held from the first, it runs a few units behind the body, in view.
void storeLateGhost(int level) {
    quorbel::Challenge best;
    best.setup.level = level;
    best.run.held.assign(15, false);
    best.run.held.resize(4000, true);
    best.run.finished = true;
    best.run.progress = 1000;
    quorbel::GamePreferences& prefs = quorbel::GameManager::manager->preferences();
    if (!quorbel::GhostStore::save(prefs, quorbel::GhostStore::key(level), best)) std::abort();
}

/// The shop with diamonds to spare and an unowned skin tapped: the purchase prompt is up.
quorbel::PlayerSkinManager& askToBuy(Screen& s) {
    quorbel::GameManager::manager->setScore(5000);
    s.open("PlayerSkinScene");
    s.frames(5);
    auto* shop = s.world().findObjectOfType<quorbel::PlayerSkinManager>();
    engine::GameObject& page = shop->skinScrollContainer->child(0).child(0);
    if (!page.child(2).child(4).getComponent<engine::UIButton>()->click()) std::abort();
    return *shop;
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
            askToBuy(s);
            s.frames(40);
        }};
    }
    if (name == "celebration") {
        // A skin just bought: the model large and turning, the ring, the confetti in the air.
        return {[](Screen& s) {
            quorbel::PlayerSkinManager& shop = askToBuy(s);
            s.frames(20);
            shop.buyItem();
            s.frames(2);
        }};
    }
    if (name == "level") return {[](Screen& s) { running(s); }, true};
    // The running level as a slow device draws it once its frames have stepped the effects
    // down (QualityWatch): what each step saves.
    if (name == "level-reduced" || name == "level-low") {
        const engine::RenderQuality quality = name == "level-low" ? engine::RenderQuality::Low : engine::RenderQuality::Reduced;
        return {[quality](Screen& s) {
            s.renderer->setQuality(quality);
            running(s);
        }, true};
    }
    if (name == "ghost") {
        // The running level above with the player's ghost racing: a stored run of Level1 that
        // pressed 15 frames later, so it runs a few units behind the body, in view.
        return {[](Screen& s) {
            storeLateGhost(1);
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
    // One window serves every screen: the next one is drawn whole again.
    screen.renderer->setQuality(engine::RenderQuality::Full);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

/// Level0 anew with nine of its groups shown, as a player meets it, racing the stored ghost;
/// the pointer held from its first frame.
void raceLevel0(Screen& s) {
    s.frames(1);
    s.open("Level0");
    s.frames(1);
    engine::GameObject* groups = s.world().find("Obstacles");
    for (std::size_t i = 0; groups != nullptr && i < groups->childCount(); ++i) groups->child(i).setActive(i < 9);
    s.world().input().setPointerHeld(true);
}

bool runLive() {
    const quorbel::PlayerMovement* body = quorbel::PlayerMovement::movement.get();
    return body != nullptr && level().isGameStart && !body->isGameOver && body->gameObject().activeSelf();
}

/// What the player's ghost adds to a windowed running frame. Level0 is held all the way,
/// racing a stored run that pressed 15 frames later, so the ghost runs a few units behind the
/// body, in view. The frames go in blocks of 8, the ghost's shape drawn in one block and
/// switched off in the next, in turns through the same runs: the machine's load falls on both
/// alike (separate runs of two screens on a shared machine differ by more than the ghost). A
/// block's first frame is not counted, nor any frame but a running one. The figure is the
/// median over the blocks of a block's median against its two neighbours' (ghost over none). The ghost's stepping
/// runs in both: it is bench_ghost's figure (a tenth of a microsecond), this one is its
/// drawing. Premise, checked before any figure: the frames counted with the ghost average
/// its draws more than those without it (at least one wherever it is in view).
void BM_GhostOverWindowedFrame(benchmark::State& state) {
    Screen screen;
    std::string error;
    if (!screen.open(error)) {
        state.SkipWithError(("no window: " + error).c_str());
        return;
    }
    storeLateGhost(0);
    constexpr int block = 8;
    std::vector<double> with;
    std::vector<double> without;
    // Each block's median, in the order the blocks ran (a run's blocks, then the next run's):
    // each block is set against the mean of its two neighbours, which ran the other way, so
    // a frame cost rising or falling along the road (or with the machine's load, over
    // seconds) cancels out.
    struct Block {
        bool drawn;
        double median;
    };
    std::vector<std::vector<Block>> runs(1);
    std::vector<double> current;
    bool currentDrawn = true;
    const auto closeBlock = [&] {
        if (current.size() >= 4) runs.back().push_back({currentDrawn, median(current)});
        current.clear();
    };
    double drawsWith = 0.0;
    double drawsWithout = 0.0;
    long frame = 0;
    raceLevel0(screen);
    for (auto _ : state) {
        state.PauseTiming();
        if (!runLive()) {
            closeBlock();
            runs.emplace_back();
            raceLevel0(screen);
            frame = 0;
        }
        if (frame % block == 0) closeBlock();
        const bool drawn = (frame / block) % 2 == 0;
        currentDrawn = drawn;
        const quorbel::GhostRace* race = quorbel::GhostRace::race.get();
        engine::GameObject* ghost = race != nullptr ? race->ghostObject() : nullptr;
        if (ghost == nullptr) std::abort();
        for (auto* shape : ghost->getComponentsInChildren<engine::MeshRenderer>(true)) shape->setEnabled(drawn);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        screen.frame();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        // The frame that ends the run (its finish or its hit) is not a running frame.
        if (frame % block != 0 && runLive()) {
            (drawn ? drawsWith : drawsWithout) += screen.renderer->stats().drawCalls;
            (drawn ? with : without).push_back(ms);
            current.push_back(ms);
        }
        ++frame;
        state.ResumeTiming();
    }
    closeBlock();
    std::vector<double> ratios;
    for (const std::vector<Block>& run : runs) {
        for (std::size_t i = 1; i + 1 < run.size(); ++i) {
            if (run[i - 1].drawn == run[i].drawn || run[i + 1].drawn == run[i].drawn) continue;
            const double around = (run[i - 1].median + run[i + 1].median) / 2.0;
            ratios.push_back(run[i].drawn ? run[i].median / around : around / run[i].median);
        }
    }
    if (with.size() < 400 || without.size() < 400 || ratios.size() < 100) {
        state.SkipWithError("premise broken: too few running frames");
        return;
    }
    drawsWith /= static_cast<double>(with.size());
    drawsWithout /= static_cast<double>(without.size());
    // The ghost is in view nearly all the way: the frames with it must average a draw more.
    if (drawsWith - drawsWithout < 0.8) {
        state.SkipWithError("premise broken: the frames with the ghost did not draw it");
        return;
    }
    state.counters["with_p50_ms"] = median(with);
    state.counters["without_p50_ms"] = median(without);
    state.counters["ghost_over_frame_p50"] = median(with) / median(without) - 1.0;
    state.counters["ghost_over_frame_blocks_p50"] = median(ratios) - 1.0;
    state.counters["blocks"] = static_cast<double>(ratios.size());
    state.counters["draws_with"] = drawsWith;
    state.counters["draws_without"] = drawsWithout;
    state.counters["frames_with"] = static_cast<double>(with.size());
    state.counters["frames_without"] = static_cast<double>(without.size());
}
BENCHMARK(BM_GhostOverWindowedFrame)->Iterations(4800)->Unit(benchmark::kMillisecond);

// 180 frames: three seconds of each screen (the hit's whole shatter).
const int registered = [] {
    for (const char* name : {"home", "share", "shop", "unlock", "celebration", "level", "level-reduced", "level-low", "ghost", "hit", "pause", "continue",
                             "restart", "reward", "complete"}) {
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
