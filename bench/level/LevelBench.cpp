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

/// Loads Level0 and starts the run as a player does: the pointer let go for a frame, then
/// pressed and held (a pointer held across a load is no press: the body would stand).
void startLevel0(engine::World& world, std::size_t shownGroups) {
    world.loadSceneNow("Level0");
    world.input().setPointerHeld(false);
    world.runFrame(quorbel::GameSession::frameSeconds);
    engine::GameObject* groups = world.find("Obstacles");
    for (std::size_t i = 0; groups != nullptr && i < groups->childCount() && i < shownGroups; ++i) {
        groups->child(i).setActive(true);
    }
    world.input().setPointerHeld(true);
    world.runFrame(quorbel::GameSession::frameSeconds);
}

/// The body of the level, or nullptr when the run is over (a hit, the finish).
quorbel::PlayerMovement* runningBody() {
    quorbel::PlayerMovement* body = quorbel::PlayerMovement::movement.get();
    if (!quorbel::LevelManager::manager || body == nullptr || body->isGameOver || !body->gameObject().activeSelf()) {
        return nullptr;
    }
    return body;
}

// Game logic and physics of a running level with range(0) of its obstacle groups shown, beside
// the bare Bullet loop of the same frames; 9 as a level plays, 0 to tell what a group costs.
// The premise, checked: the body moves in at least 95 % of the timed frames (moving_share).
void BM_RunningLevelFrame(benchmark::State& state) {
    const auto shownGroups = static_cast<std::size_t>(state.range(0));
    auto session = openSession(scratchDir("quorbel-bench-level-frame"));
    engine::World& world = session->world();
    SideBySide frames;
    frames.game.reserve(1 << 16);
    std::unique_ptr<bench::BareScene> bare;
    std::vector<bench::BareScene::Frame> recorded;
    std::size_t moving = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A run that ended (finish or hit) starts again: this measures running frames only.
        if (runningBody() == nullptr) {
            if (bare) frames.replay(*bare, recorded);
            recorded.clear();
            startLevel0(world, shownGroups);
            bare = std::make_unique<bench::BareScene>(world);
        }
        const glm::vec3 before = quorbel::PlayerMovement::movement->transform().position();
        state.ResumeTiming();
        frames.game.push_back(timedFrame(world));
        state.PauseTiming();
        if (quorbel::PlayerMovement::movement && quorbel::PlayerMovement::movement->transform().position() != before) ++moving;
        recorded.push_back(bare->record(world));
        state.ResumeTiming();
    }
    if (bare) frames.replay(*bare, recorded);
    const double share = static_cast<double>(moving) / static_cast<double>(frames.game.size());
    state.counters["moving_share"] = share;
    reportSideBySide(state, frames);
    if (share < 0.95) state.SkipWithError("the body moved in fewer than 95 % of the running frames");
}
BENCHMARK(BM_RunningLevelFrame)->Arg(9)->Arg(0)->Iterations(20000)->Unit(benchmark::kMicrosecond);

/// Pieces of the shatter alive under the level's piece holder.
std::size_t livePieces(engine::World& world) {
    engine::GameObject* holder = world.find("Pieces");
    std::size_t live = 0;
    for (std::size_t i = 0; holder != nullptr && i < holder->childCount(); ++i) live += holder->child(i).activeSelf() ? 1 : 0;
    return live;
}

/// One hit of the body running on Level0: the game's shatter call and the bare one, timed;
/// the bare scene, copied just before the hit, then holds the pieces too.
struct Hit {
    double gameMicros = 0.0;
    double bareMicros = 0.0;
    bool whileRunning = false;
    std::unique_ptr<bench::BareScene> bare;
};

Hit hitLevel0(engine::World& world) {
    startLevel0(world, 0);
    for (int i = 0; i < 90 && runningBody() != nullptr; ++i) world.runFrame(quorbel::GameSession::frameSeconds);
    Hit hit;
    quorbel::PlayerMovement* body = runningBody();
    hit.whileRunning = body != nullptr && body->Speed > 0.0f;
    if (body == nullptr) return hit;
    hit.bare = std::make_unique<bench::BareScene>(world);
    const glm::vec3 centre = body->transform().position();
    auto start = Clock::now();
    body->explode();
    hit.gameMicros = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    const auto pieces = bench::BareScene::piecesOf(world, *body->expoldObjects, centre, body->explosionForce,
                                                   body->explosionRadius, body->explosionUpward);
    start = Clock::now();
    hit.bare->shatter(*pieces);
    hit.bareMicros = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    return hit;
}

// A hit on Level0 while the body runs: the shatter call, then the 3 s of 64 pieces tumbling on
// the road while the level goes on around them, beside the bare Bullet loop of the same
// explosion. The premises, checked: every hit comes while the body runs, and every timed frame
// has the 64 pieces (pieces_share).
void BM_ShatterFrames(benchmark::State& state) {
    auto session = openSession(scratchDir("quorbel-bench-level-shatter"));
    engine::World& world = session->world();
    SideBySide frames;
    frames.game.reserve(1 << 16);
    std::vector<double> calls;
    std::vector<double> bareCalls;
    std::unique_ptr<bench::BareScene> bare;
    std::vector<bench::BareScene::Frame> recorded;
    int sinceHit = 1 << 30;
    std::size_t withPieces = 0;
    bool everyHitRunning = true;
    for (auto _ : state) {
        state.PauseTiming();
        if (sinceHit >= 180) {
            if (bare) frames.replay(*bare, recorded);
            recorded.clear();
            Hit hit = hitLevel0(world);
            everyHitRunning = everyHitRunning && hit.whileRunning;
            if (!hit.bare) break;
            calls.push_back(hit.gameMicros);
            bareCalls.push_back(hit.bareMicros);
            bare = std::move(hit.bare);
            sinceHit = 0;
        }
        state.ResumeTiming();
        frames.game.push_back(timedFrame(world));
        state.PauseTiming();
        withPieces += livePieces(world) >= 64 ? 1 : 0;
        recorded.push_back(bare->record(world));
        state.ResumeTiming();
        ++sinceHit;
    }
    if (!everyHitRunning || calls.empty()) return state.SkipWithError("a hit came while the body stood");
    if (bare) frames.replay(*bare, recorded);
    const double share = static_cast<double>(withPieces) / static_cast<double>(frames.game.size());
    state.counters["pieces_share"] = share;
    state.counters["shatter_call_p50_us"] = percentile(calls, 0.5);
    state.counters["shatter_call_max_us"] = percentile(calls, 1.0);
    state.counters["physics_shatter_call_p50_us"] = percentile(bareCalls, 0.5);
    state.counters["shatter_call_over_physics"] = percentile(calls, 0.5) / percentile(bareCalls, 0.5);
    reportSideBySide(state, frames);
    if (share < 1.0) state.SkipWithError("a frame after the hit had fewer than 64 pieces");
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
