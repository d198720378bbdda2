// Physics frame costs through the real World::runFrame loop: the travel step (a 1 m box body
// moved along a 278 m, 4,000-triangle road past 36 trigger boxes) and the 3 s after a
// 64-cube explosion, both as mean and p99 per frame; plus building the road's mesh shape.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.hpp"
#include "platform/core/Mesh.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/MeshCollider.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/Rigidbody.hpp"

namespace {

// Every benchmark starts from a Level, a world with physics installed and the road already in it,
// and adds its own bodies. The two frame benchmarks collect one timedFrame sample per
// World::runFrame and hand the samples to reportFrames, so their counters are per frame even when
// an iteration spans many. The shape benchmark relies on the library's own timing, pausing it for
// clean-up.
constexpr float frameSeconds = 1.0f / 60.0f;
constexpr float roadLength = 278.0f;

/// A straight road along +x, 4 m wide: 1,000 × 2 quads = 4,000 triangles.
std::shared_ptr<const engine::Mesh> straightRoad() {
    auto mesh = std::make_shared<engine::Mesh>();
    const int along = 1000;
    const int across = 2;
    for (int i = 0; i <= along; ++i) {
        for (int j = 0; j <= across; ++j) {
            // Rows are 0.278 m apart along x, and the three vertices of a row sit at z = -2, 0 and
            // 2.
            mesh->positions.emplace_back(roadLength * static_cast<float>(i) / along, 0.0f, -2.0f + 2.0f * static_cast<float>(j));
            mesh->normals.emplace_back(0.0f, 1.0f, 0.0f);
            mesh->uvs.emplace_back(0.0f, 0.0f);
        }
    }
    // Each row holds across + 1 = 3 vertices, so at(1, 2) is 5; the factor 3 must change along
    // with across.
    const auto at = [](int i, int j) { return static_cast<std::uint32_t>(i * 3 + j); };
    for (int i = 0; i < along; ++i) {
        for (int j = 0; j < across; ++j) {
            // Both triangles wind so that their normal points to +y, matching the vertex normals.
            mesh->indices.insert(mesh->indices.end(), {at(i, j), at(i, j + 1), at(i + 1, j)});
            mesh->indices.insert(mesh->indices.end(), {at(i + 1, j), at(i, j + 1), at(i + 1, j + 1)});
        }
    }
    return mesh;
}

/// Moves the body along x like the game's movement code, wrapping at the road's end.
class Travel : public engine::Cloneable<Travel, engine::Behaviour> {
public:
    void update() override {
        glm::vec3 p = transform().position();
        p.x += 12.0f * world().time().deltaTime();
        // A 1/60 s step covers 0.2 m; past x = 276 the body jumps back to 2, so it stays on the
        // road however many iterations run.
        if (p.x > roadLength - 2.0f) p.x = 2.0f;
        transform().setPosition(p);
    }
};

struct Level {
    Level() : physics(engine::PhysicsWorld::install(world)) {
        world.log().setSink({});
        world.createObject("road").addComponent<engine::MeshCollider>(straightRoad());
    }
    // Must be declared before physics, whose initialiser uses the world; members are built in
    // declaration order.
    engine::World world;
    engine::PhysicsWorld& physics;
};

// Sorts the caller's samples in place and needs at least one. With 3,600 samples the p99 is the
// element at index 3564.
void reportFrames(benchmark::State& state, std::vector<double>& micros) {
    std::sort(micros.begin(), micros.end());
    double sum = 0.0;
    for (double m : micros) sum += m;
    state.counters["mean_us"] = sum / static_cast<double>(micros.size());
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
}

double timedFrame(engine::World& world) {
    const auto start = std::chrono::steady_clock::now();
    world.runFrame(frameSeconds);
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

void travelStep(benchmark::State& state) {
    Level level;
    engine::GameObject& player = level.world.createObject("player");
    player.transform().setPosition({2.0f, 0.5f, 0.0f});
    player.addComponent<engine::BoxCollider>(glm::vec3(1.0f));
    // Physics may move the body only vertically and never turn it; the x movement comes from
    // Travel alone.
    player.addComponent<engine::Rigidbody>(engine::RigidbodySettings{
        .linearFactor = {0.0f, 1.0f, 0.0f}, .angularFactor = glm::vec3(0.0f), .neverSleep = true});
    player.addComponent<Travel>();
    for (int i = 0; i < 36; ++i) {
        engine::GameObject& obstacle = level.world.createObject("obstacle" + std::to_string(i));
        // Triggers stand from x = 6 to 268.5, alternating sides, all within the stretch Travel
        // covers.
        obstacle.transform().setPosition({7.5f * static_cast<float>(i) + 6.0f, 0.5f, i % 2 == 0 ? 1.0f : -1.0f});
        obstacle.addComponent<engine::BoxCollider>(glm::vec3(1.0f), engine::ColliderSettings{.isTrigger = true});
    }
    for (int i = 0; i < 60; ++i) level.world.runFrame(frameSeconds);  // settle on the road
    std::vector<double> micros;
    for (auto _ : state) micros.push_back(timedFrame(level.world));
    reportFrames(state, micros);
}
BENCHMARK(travelStep)->Unit(benchmark::kMicrosecond);

void afterExplosion(benchmark::State& state) {
    std::vector<double> micros;
    for (auto _ : state) {
        state.PauseTiming();
        auto level = std::make_unique<Level>();
        std::vector<engine::Rigidbody*> pieces;
        for (int i = 0; i < 64; ++i) {
            engine::GameObject& piece = level->world.createObject("piece" + std::to_string(i));
            // Stacks a 4 × 4 × 4 block with centres one box width apart: piece 37 gets x = 100.25,
            // y = 0.7, z = -0.125.
            piece.transform().setPosition({100.0f + static_cast<float>(i % 4) * 0.25f, 0.2f + static_cast<float>(i / 16) * 0.25f,
                                           static_cast<float>((i / 4) % 4) * 0.25f - 0.375f});
            piece.addComponent<engine::BoxCollider>(glm::vec3(0.25f));
            pieces.push_back(&piece.addComponent<engine::Rigidbody>(
                engine::RigidbodySettings{.mass = 0.05f, .continuousCollision = true}));
        }
        // Pushed only once all 64 bodies exist, from a point inside the block and below its
        // middle.
        for (auto* p : pieces) p->addExplosionForce(12.0f, {100.4f, 0.3f, 0.0f}, 3.0f, 0.5f);
        state.ResumeTiming();
        for (int frame = 0; frame < 180; ++frame) micros.push_back(timedFrame(level->world));
        state.PauseTiming();
        // Tears the world down while timing is paused; the heap allocation makes that possible
        // before the iteration ends.
        level.reset();
        state.ResumeTiming();
    }
    reportFrames(state, micros);
}
BENCHMARK(afterExplosion)->Unit(benchmark::kMillisecond)->Iterations(20);

void buildRoadShape(benchmark::State& state) {
    Level level;
    // Built once outside the loop and shared, so generating the vertices isn't timed.
    const auto mesh = straightRoad();
    for (auto _ : state) {
        engine::GameObject& road = level.world.createObject("another road");
        road.addComponent<engine::MeshCollider>(mesh);
        state.PauseTiming();
        level.world.destroy(road);
        // Destroyed objects go at the end of a frame, so without this one the roads would pile up
        // across iterations.
        level.world.runFrame(frameSeconds);
        state.ResumeTiming();
    }
}
BENCHMARK(buildRoadShape)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
