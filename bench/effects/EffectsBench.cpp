// Mesh explosion costs through the real World::runFrame loop, with nine obstacle parts
// shattering in the same frame (three cubes, three spheres, three cylinders, as a big
// obstacle group would): the frame that cuts the meshes, and the frames of the 1.5 s the
// fragments fly, as mean and p99.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "platform/core/Behaviour.hpp"
#include "platform/core/World.hpp"
#include "platform/effects/MeshExplosion.hpp"
#include "platform/graphics/Material.hpp"
#include "platform/graphics/MeshRenderer.hpp"
#include "platform/graphics/Primitives.hpp"

namespace {

constexpr float frameSeconds = 1.0f / 60.0f;
constexpr int flightFrames = 92;  // 1.5 s and a little, until every fragment is gone

/// Explodes and destroys every part in its update, as the game does on a flashed touch.
class Detonator : public engine::Behaviour {
public:
    void update() override {
        if (!armed) return;
        armed = false;
        // Every part hears first, then all are destroyed (at the end of this frame).
        for (engine::GameObject* part : parts) part->broadcastMessage("Explode");
        for (engine::GameObject* part : parts) world().destroy(*part);
    }
    std::vector<engine::GameObject*> parts;
    bool armed = false;
};

struct Scene {
    Scene() : detonator(world.createObject("Detonator").addComponent<Detonator>()) {
        world.log().setSink({});
        const auto material = std::make_shared<engine::Material>("Obstacle");
        const std::shared_ptr<const engine::Mesh> meshes[] = {engine::Primitives::cube(), engine::Primitives::sphere(),
                                                              engine::Primitives::cylinder()};
        for (int i = 0; i < 9; ++i) {
            engine::GameObject& part = world.createObject("Part");
            part.transform().setPosition({static_cast<float>(i % 3) * 2.0f, 1.0f, static_cast<float>(i / 3) * 2.0f});
            part.addComponent<engine::MeshRenderer>(meshes[i % 3], material);
            part.addComponent<engine::MeshExplosion>();
            detonator.parts.push_back(&part);
        }
        world.runFrame(frameSeconds);
        detonator.armed = true;
    }
    engine::World world;
    Detonator& detonator;
};

double timedFrame(engine::World& world) {
    const auto start = std::chrono::steady_clock::now();
    world.runFrame(frameSeconds);
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

void report(benchmark::State& state, std::vector<double>& micros) {
    std::sort(micros.begin(), micros.end());
    double sum = 0.0;
    for (double m : micros) sum += m;
    state.counters["mean_us"] = sum / static_cast<double>(micros.size());
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
    state.counters["max_us"] = micros.back();
}

void nineExplosionsFrame(benchmark::State& state) {
    std::vector<double> micros;
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<Scene>();
        state.ResumeTiming();
        micros.push_back(timedFrame(scene->world));
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    report(state, micros);
}
BENCHMARK(nineExplosionsFrame)->Unit(benchmark::kMicrosecond)->Iterations(50);

void nineExplosionsFlight(benchmark::State& state) {
    std::vector<double> micros;
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<Scene>();
        scene->world.runFrame(frameSeconds);  // the explosion itself, measured above
        state.ResumeTiming();
        for (int frame = 0; frame < flightFrames; ++frame) micros.push_back(timedFrame(scene->world));
        state.PauseTiming();
        if (scene->world.roots().size() != 1) state.SkipWithError("fragments outlived their lifetime");
        scene.reset();
        state.ResumeTiming();
    }
    report(state, micros);
}
BENCHMARK(nineExplosionsFlight)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
