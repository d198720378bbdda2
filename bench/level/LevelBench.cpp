// What a level costs headless: an idle frame (the level shown, the body waiting at the start
// for the first press), a running frame (game logic + physics through the real frame loop,
// body held at full speed on Level0 with its obstacles), the frames after a hit, and a level
// load (file to the end of the first frame). Percentiles are reported as counters (µs).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "app/GameSession.hpp"
#include "level/PlayerMovement.hpp"
#include "platform/core/World.hpp"
#include "run/LevelManager.hpp"

namespace {

using Clock = std::chrono::steady_clock;

std::unique_ptr<quorbel::GameSession> openSession(const std::filesystem::path& dir) {
    quorbel::SessionSettings settings;
    settings.dataDir = dir;
    settings.network = false;
    settings.logToStderr = false;
    quorbel::GameSession::Failure failure{};
    std::string message;
    auto session = quorbel::GameSession::open(settings, failure, message);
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

void BM_RunningLevelFrame(benchmark::State& state) {
    auto session = openSession(scratchDir("quorbel-bench-level-frame"));
    engine::World& world = session->world();
    std::vector<double> micros;
    micros.reserve(1 << 16);
    for (auto _ : state) {
        state.PauseTiming();
        // A run that ended (finish or hit) starts again: this measures running frames only.
        if (!quorbel::LevelManager::manager || !quorbel::PlayerMovement::movement ||
            quorbel::PlayerMovement::movement->isGameOver ||
            !quorbel::PlayerMovement::movement->gameObject().activeSelf()) {
            world.loadSceneNow("Level0");
            world.runFrame(quorbel::GameSession::frameSeconds);
            // A level plays with nine of its obstacle groups shown.
            engine::GameObject* groups = world.find("Obstacles");
            for (std::size_t i = 0; groups != nullptr && i < groups->childCount() && i < 9; ++i) {
                groups->child(i).setActive(true);
            }
            world.input().setPointerHeld(true);
        }
        state.ResumeTiming();
        const auto start = Clock::now();
        world.runFrame(quorbel::GameSession::frameSeconds);
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    report(state, micros);
}
BENCHMARK(BM_RunningLevelFrame)->Iterations(20000)->Unit(benchmark::kMicrosecond);

// The 3 s after a hit: 64 pieces tumbling on the road while the level goes on around them.
void BM_ShatterFrames(benchmark::State& state) {
    auto session = openSession(scratchDir("quorbel-bench-level-shatter"));
    engine::World& world = session->world();
    std::vector<double> micros;
    micros.reserve(1 << 16);
    int sinceHit = 1 << 30;
    for (auto _ : state) {
        state.PauseTiming();
        if (sinceHit >= 180) {
            world.loadSceneNow("Level0");
            world.input().setPointerHeld(true);
            for (int i = 0; i < 90; ++i) world.runFrame(quorbel::GameSession::frameSeconds);
            quorbel::PlayerMovement::movement->explode();
            sinceHit = 0;
        }
        state.ResumeTiming();
        const auto start = Clock::now();
        world.runFrame(quorbel::GameSession::frameSeconds);
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        ++sinceHit;
    }
    report(state, micros);
}
BENCHMARK(BM_ShatterFrames)->Iterations(180 * 40)->Unit(benchmark::kMicrosecond);

void BM_LevelLoad(benchmark::State& state) {
    auto session = openSession(scratchDir("quorbel-bench-level-load"));
    engine::World& world = session->world();
    std::vector<double> micros;
    for (auto _ : state) {
        const auto start = Clock::now();
        if (!world.loadSceneNow("Level" + std::to_string(state.range(0)))) std::abort();
        world.runFrame(quorbel::GameSession::frameSeconds);
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    report(state, micros);
}
BENCHMARK(BM_LevelLoad)->Arg(0)->Arg(40)->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
