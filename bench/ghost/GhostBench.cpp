// What racing a ghost adds to a running level frame: Level0 held from the start with nine of
// its obstacle groups, played in turns with the player's ghost shown and with it switched off,
// the same holds each time (so the same frames), timing only frames of a live run. The ghost
// is the held run itself, stored by the first run, so it runs beside the body all the way.
// Premise, checked before any figure is reported: every frame timed with the ghost on moved the
// ghost one step, and none timed with it off had a ghost.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "../BenchSettings.hpp"
#include "session/GameSession.hpp"
#include "ghost/GhostRace.hpp"
#include "ghost/GhostStore.hpp"
#include "level/PlayerMovement.hpp"
#include "platform/core/World.hpp"
#include "run/LevelManager.hpp"
#include "services/GameManager.hpp"

namespace {

using Clock = std::chrono::steady_clock;

bool runLive() {
    const quorbel::PlayerMovement* body = quorbel::PlayerMovement::movement.get();
    const quorbel::LevelManager* level = quorbel::LevelManager::manager.get();
    return body != nullptr && level != nullptr && level->isGameStart && !body->isGameOver && body->gameObject().activeSelf();
}

/// Level0 anew, nine groups shown, the pointer held; its first frame run.
void startLevel(engine::World& world, bool ghost) {
    quorbel::GhostStore::setShown(quorbel::GameManager::manager->preferences(), ghost);
    world.input().setPointerHeld(false);
    world.runFrame(quorbel::GameSession::frameSeconds);
    if (!world.loadSceneNow("Level0")) std::abort();
    world.runFrame(quorbel::GameSession::frameSeconds);
    engine::GameObject* groups = world.find("Obstacles");
    for (std::size_t i = 0; groups != nullptr && i < groups->childCount(); ++i) groups->child(i).setActive(i < 9);
    world.input().setPointerHeld(true);
}

double mean(const std::vector<double>& v) { return std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size()); }

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_GhostOverLevelFrame(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "quorbel-bench-ghost";
    std::filesystem::remove_all(dir);
    quorbel::GameSession::Failure failure{};
    std::string message;
    auto session = quorbel::GameSession::open(bench::gameSettings(dir), failure, message);
    if (!session || !session->start()) std::abort();
    engine::World& world = session->world();
    session->runFrames(1);
    // The first run stores the ghost every later run races.
    startLevel(world, true);
    for (int f = 0; f < 4000 && runLive(); ++f) world.runFrame(quorbel::GameSession::frameSeconds);
    std::vector<double> with;
    std::vector<double> without;
    bool ghost = true;
    bool premise = true;
    startLevel(world, ghost);
    for (auto _ : state) {
        state.PauseTiming();
        if (!runLive()) {
            ghost = !ghost;
            startLevel(world, ghost);
        }
        const quorbel::GhostRace* race = quorbel::GhostRace::race.get();
        const int before = race != nullptr && race->ghost() != nullptr ? race->ghost()->steps() : -1;
        state.ResumeTiming();
        const auto start = Clock::now();
        world.runFrame(quorbel::GameSession::frameSeconds);
        const double micros = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        state.PauseTiming();
        const int after = race != nullptr && race->ghost() != nullptr ? race->ghost()->steps() : -1;
        // (The frame of a hit takes no step, of the body or the ghost.)
        if (runLive() && (ghost ? after != before + 1 : after != -1)) premise = false;
        (ghost ? with : without).push_back(micros);
        state.ResumeTiming();
    }
    if (!premise || with.size() < 1000 || without.size() < 1000) {
        state.SkipWithError("premise broken: the ghost did not step with every frame timed with it, or too few frames");
        return;
    }
    state.counters["with_mean_us"] = mean(with);
    state.counters["without_mean_us"] = mean(without);
    state.counters["with_p50_us"] = median(with);
    state.counters["without_p50_us"] = median(without);
    state.counters["ghost_over_frame_mean"] = mean(with) / mean(without) - 1.0;
    state.counters["ghost_over_frame_p50"] = median(with) / median(without) - 1.0;
    state.counters["frames_with"] = static_cast<double>(with.size());
    state.counters["frames_without"] = static_cast<double>(without.size());
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_GhostOverLevelFrame)->Iterations(40000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
