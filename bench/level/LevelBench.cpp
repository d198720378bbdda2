// What a level costs headless: an idle frame (the level shown, the body waiting at the start
// for the first press), a running frame (game logic + physics through the real frame loop,
// body held at full speed on Level0 with its obstacles), the shatter call and the frames after
// a hit, and a level load (file to the end of the first frame) of every shipped level and of a
// road of over 20,000 shown triangles. The running and shatter frames
// run beside a bare Bullet loop of the same frames (BareScene), so the game's own cost over
// the physics engine reads as a ratio from one run. Percentiles are reported as counters (µs).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../BenchSettings.hpp"
#include "BareScene.hpp"
#include "session/GameSession.hpp"
#include "level/PlayerMovement.hpp"
#include "platform/core/Mesh.hpp"
#include "platform/core/World.hpp"
#include "platform/graphics/MeshRenderer.hpp"
#include "platform/physics/MeshCollider.hpp"
#include "run/LevelManager.hpp"
#include "services/GameScenes.hpp"

namespace {

using Clock = std::chrono::steady_clock;

std::unique_ptr<quorbel::GameSession> openSession(const std::filesystem::path& dir) {
    quorbel::GameSession::Failure failure{};
    std::string message;
    auto session = quorbel::GameSession::open(bench::gameSettings(dir), failure, message);
    if (!session || !session->start()) std::abort();
    session->runFrames(1);
    return session;
}

std::filesystem::path scratchDir(const char* name) {
    auto dir = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(dir);
    return dir;
}

void report(benchmark::State& state, std::vector<double>& micros) {
    std::sort(micros.begin(), micros.end());
    auto at = [&](double q) { return micros[static_cast<std::size_t>(q * static_cast<double>(micros.size() - 1))]; };
    state.counters["mean_us"] = std::accumulate(micros.begin(), micros.end(), 0.0) / static_cast<double>(micros.size());
    state.counters["p50_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = micros.back();
}

// Nobody has pressed yet: obstacles move, the HUD and rotators run, the body stands.
void BM_IdleLevelFrame(benchmark::State& state) {
    auto session = openSession(scratchDir("quorbel-bench-level-idle"));
    engine::World& world = session->world();
    if (!world.loadSceneNow("Level0")) std::abort();
    world.input().setPointerHeld(false);
    for (int i = 0; i < 60; ++i) world.runFrame(quorbel::GameSession::frameSeconds);  // settled on the road
    std::vector<double> micros;
    micros.reserve(1 << 16);
    for (auto _ : state) {
        const auto start = Clock::now();
        world.runFrame(quorbel::GameSession::frameSeconds);
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    report(state, micros);
}
BENCHMARK(BM_IdleLevelFrame)->Iterations(20000)->Unit(benchmark::kMicrosecond);

/// Frame times of the game and of the bare Bullet loop over the same frames.
struct SideBySide {
    std::vector<double> game;
    std::vector<double> bare;
    int touches = 0;

    /// Replays what `scene` recorded, timing each bare frame.
    void replay(bench::BareScene& scene, const std::vector<bench::BareScene::Frame>& frames) {
        for (const auto& moves : frames) {
            const auto start = Clock::now();
            scene.replay(moves);
            bare.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
            touches += scene.touches();
        }
    }
};

double percentile(std::vector<double> micros, double q) {
    std::sort(micros.begin(), micros.end());
    return micros[static_cast<std::size_t>(q * static_cast<double>(micros.size() - 1))];
}

double mean(const std::vector<double>& micros) {
    return std::accumulate(micros.begin(), micros.end(), 0.0) / static_cast<double>(micros.size());
}

void reportSideBySide(benchmark::State& state, SideBySide& frames) {
    state.counters["physics_mean_us"] = mean(frames.bare);
    state.counters["physics_p50_us"] = percentile(frames.bare, 0.5);
    state.counters["physics_p99_us"] = percentile(frames.bare, 0.99);
    state.counters["over_physics_mean"] = mean(frames.game) / state.counters["physics_mean_us"];
    state.counters["over_physics_p50"] = percentile(frames.game, 0.5) / state.counters["physics_p50_us"];
    state.counters["over_physics_p99"] = percentile(frames.game, 0.99) / state.counters["physics_p99_us"];
    report(state, frames.game);
}

double timedFrame(engine::World& world) {
    const auto start = Clock::now();
    world.runFrame(quorbel::GameSession::frameSeconds);
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// Game logic and physics of a running level, beside the bare Bullet loop of the same frames.
void BM_RunningLevelFrame(benchmark::State& state) {
    auto session = openSession(scratchDir("quorbel-bench-level-frame"));
    engine::World& world = session->world();
    SideBySide frames;
    frames.game.reserve(1 << 16);
    std::unique_ptr<bench::BareScene> bare;
    std::vector<bench::BareScene::Frame> recorded;
    for (auto _ : state) {
        state.PauseTiming();
        // A run that ended (finish or hit) starts again: this measures running frames only.
        if (!quorbel::LevelManager::manager || !quorbel::PlayerMovement::movement ||
            quorbel::PlayerMovement::movement->isGameOver ||
            !quorbel::PlayerMovement::movement->gameObject().activeSelf()) {
            if (bare) frames.replay(*bare, recorded);
            recorded.clear();
            world.loadSceneNow("Level0");
            world.runFrame(quorbel::GameSession::frameSeconds);
            // A level plays with nine of its obstacle groups shown.
            engine::GameObject* groups = world.find("Obstacles");
            for (std::size_t i = 0; groups != nullptr && i < groups->childCount() && i < 9; ++i) {
                groups->child(i).setActive(true);
            }
            world.input().setPointerHeld(true);
            world.runFrame(quorbel::GameSession::frameSeconds);
            bare = std::make_unique<bench::BareScene>(world);
        }
        state.ResumeTiming();
        frames.game.push_back(timedFrame(world));
        state.PauseTiming();
        recorded.push_back(bare->record(world));
        state.ResumeTiming();
    }
    if (bare) frames.replay(*bare, recorded);
    reportSideBySide(state, frames);
}
BENCHMARK(BM_RunningLevelFrame)->Iterations(20000)->Unit(benchmark::kMicrosecond);

// A hit on Level0: the shatter call, then the 3 s of 64 pieces tumbling on the road while the
// level goes on around them, beside the bare Bullet loop of the same explosion.
void BM_ShatterFrames(benchmark::State& state) {
    auto session = openSession(scratchDir("quorbel-bench-level-shatter"));
    engine::World& world = session->world();
    SideBySide frames;
    frames.game.reserve(1 << 16);
    std::vector<double> calls;
    std::unique_ptr<bench::BareScene> bare;
    std::vector<bench::BareScene::Frame> recorded;
    int sinceHit = 1 << 30;
    for (auto _ : state) {
        state.PauseTiming();
        if (sinceHit >= 180) {
            if (bare) frames.replay(*bare, recorded);
            recorded.clear();
            world.loadSceneNow("Level0");
            world.input().setPointerHeld(true);
            for (int i = 0; i < 90; ++i) world.runFrame(quorbel::GameSession::frameSeconds);
            const auto start = Clock::now();
            quorbel::PlayerMovement::movement->explode();
            calls.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
            bare = std::make_unique<bench::BareScene>(world);
            sinceHit = 0;
        }
        state.ResumeTiming();
        frames.game.push_back(timedFrame(world));
        state.PauseTiming();
        recorded.push_back(bare->record(world));
        state.ResumeTiming();
        ++sinceHit;
    }
    if (bare) frames.replay(*bare, recorded);
    state.counters["shatter_call_p50_us"] = percentile(calls, 0.5);
    state.counters["shatter_call_max_us"] = percentile(calls, 1.0);
    reportSideBySide(state, frames);
}
BENCHMARK(BM_ShatterFrames)->Iterations(180 * 40)->Unit(benchmark::kMicrosecond);

/// Loads `level` over and over (file to the end of its first frame) and reports the times.
void timeLoads(benchmark::State& state, engine::World& world, int level) {
    std::vector<double> micros;
    for (auto _ : state) {
        const auto start = Clock::now();
        if (!world.loadSceneNow(quorbel::GameScenes::level(level))) std::abort();
        world.runFrame(quorbel::GameSession::frameSeconds);
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    report(state, micros);
}

/// Triangles of the loaded level's shown road, and of its collider.
void countRoadTriangles(benchmark::State& state, engine::World& world) {
    engine::GameObject* road = world.find("Road");
    const auto* shown = road != nullptr ? road->getComponent<engine::MeshRenderer>() : nullptr;
    const auto* collider = road != nullptr ? road->getComponent<engine::MeshCollider>() : nullptr;
    if (shown == nullptr || shown->mesh == nullptr || collider == nullptr || collider->mesh() == nullptr) {
        return state.SkipWithError("the level has no road with a mesh and a collider");
    }
    state.counters["road_triangles"] = static_cast<double>(shown->mesh->triangleCount());
    state.counters["collider_triangles"] = static_cast<double>(collider->mesh()->triangleCount());
}

void BM_LevelLoad(benchmark::State& state) {
    auto session = openSession(scratchDir("quorbel-bench-level-load"));
    timeLoads(state, session->world(), static_cast<int>(state.range(0)));
    countRoadTriangles(state, session->world());
}
BENCHMARK(BM_LevelLoad)->DenseRange(0, quorbel::GameScenes::shippedLevelCount(QUORBEL_SOURCE_DIR "/assets") - 1)->Iterations(60)->Unit(benchmark::kMillisecond);

/// The shipped content in `dir`, with Level1 become Level0's obstacles along a road of some
/// 1,000 units winding left and right: over 20,000 shown triangles, a long level's load.
void writeLongRoadContent(const std::filesystem::path& dir) {
    std::filesystem::copy(QUORBEL_SOURCE_DIR "/assets", dir, std::filesystem::copy_options::recursive);
    std::ifstream in(dir / "levels" / "Level0.json");
    nlohmann::json level = nlohmann::json::parse(in);
    nlohmann::json anchors = nlohmann::json::array({{0.0, 0.0, 0.0}, {0.0, 0.0, 14.0}});
    for (int i = 1; i <= 45; ++i) anchors.push_back({9.0 * std::sin(1.3 * i), 0.0, 14.0 + 22.0 * i});
    level["anchors"] = anchors;
    std::ofstream(dir / "levels" / "Level1.json") << level.dump();
}

// The premise: the road loaded has at least 20,000 shown triangles.
void BM_LevelLoadLongRoad(benchmark::State& state) {
    const std::filesystem::path dir = scratchDir("quorbel-bench-level-load-long");
    std::filesystem::create_directories(dir);
    writeLongRoadContent(dir / "assets");
    quorbel::SessionSettings settings = bench::gameSettings(dir / "data");
    settings.assetsDir = dir / "assets";
    quorbel::GameSession::Failure failure{};
    std::string message;
    auto session = quorbel::GameSession::open(settings, failure, message);
    if (!session || !session->start()) return state.SkipWithError(("the long road's content: " + message).c_str());
    session->runFrames(1);
    timeLoads(state, session->world(), 1);
    countRoadTriangles(state, session->world());
    if (state.counters["road_triangles"] < 20000) state.SkipWithError("the long road has fewer than 20,000 triangles");
}
BENCHMARK(BM_LevelLoadLongRoad)->Iterations(60)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
