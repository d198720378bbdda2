// Cost of the engine core's hot paths: one World::runFrame over 1,000 behaviours (idle, and
// moving their transforms), resolving a Ref<T>, and copying a 10-object template.
// Goal: an idle frame of 1,000 behaviours under 20 us.

#include <benchmark/benchmark.h>

#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Ref.hpp"
#include "platform/core/World.hpp"

namespace {

constexpr float frameSeconds = 1.0f / 60.0f;
constexpr int behaviourCount = 1000;

class Idle : public engine::Cloneable<Idle, engine::Behaviour> {
public:
    void update() override {}
};

/// The least a moving object does: one step along its forward axis a frame.
class Mover : public engine::Cloneable<Mover, engine::Behaviour> {
public:
    void update() override { transform().translate(transform().forward() * (2.0f * world().time().deltaTime())); }
};

/// A world with `count` objects, each with one T, started (the first frame has run).
template <class T>
std::unique_ptr<engine::World> populated(int count) {
    auto world = std::make_unique<engine::World>();
    world->log().setSink({});
    for (int i = 0; i < count; ++i) world->createObject("object").addComponent<T>();
    world->runFrame(frameSeconds);
    return world;
}

void BM_FrameIdleBehaviours(benchmark::State& state) {
    auto world = populated<Idle>(behaviourCount);
    for (auto _ : state) world->runFrame(frameSeconds);
    state.SetItemsProcessed(state.iterations() * behaviourCount);
}
BENCHMARK(BM_FrameIdleBehaviours)->Unit(benchmark::kMicrosecond);

void BM_FrameMovingBehaviours(benchmark::State& state) {
    auto world = populated<Mover>(behaviourCount);
    for (auto _ : state) world->runFrame(frameSeconds);
    state.SetItemsProcessed(state.iterations() * behaviourCount);
}
BENCHMARK(BM_FrameMovingBehaviours)->Unit(benchmark::kMicrosecond);

void BM_RefResolve(benchmark::State& state) {
    auto world = populated<Idle>(behaviourCount);
    std::vector<engine::Ref<Idle>> refs;
    for (const auto& root : world->roots()) refs.emplace_back(root->getComponent<Idle>());
    std::size_t i = 0;
    for (auto _ : state) {
        Idle* idle = refs[i].get();
        benchmark::DoNotOptimize(idle);
        i = (i + 1) % refs.size();
    }
}
BENCHMARK(BM_RefResolve);

void BM_InstantiateTenObjectTemplate(benchmark::State& state) {
    engine::World world;
    world.log().setSink({});
    // A root and nine parts, two levels deep, each with a behaviour, like an obstacle prefab.
    engine::GameObject& prefab = world.createTemplate("obstacle");
    prefab.addComponent<Idle>();
    for (int i = 0; i < 3; ++i) {
        engine::GameObject& part = world.createObject("part", &prefab);
        part.addComponent<Mover>();
        for (int j = 0; j < 2; ++j) world.createObject("piece", &part).addComponent<Idle>();
    }
    std::vector<engine::GameObject*> copies;
    for (auto _ : state) {
        copies.push_back(&world.instantiate(prefab, glm::vec3(0, 0, 5), glm::quat(1, 0, 0, 0)));
        if (copies.size() == 100) {
            // Clear up out of the timing, so every copy lands in a world of the same size.
            state.PauseTiming();
            for (engine::GameObject* copy : copies) world.destroy(*copy);
            copies.clear();
            world.runFrame(frameSeconds);
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations() * 10);
}
BENCHMARK(BM_InstantiateTenObjectTemplate)->Unit(benchmark::kMicrosecond);

void BM_SceneSwitchThousandBehaviours(benchmark::State& state) {
    // A level load: the old scene of `count` behaviours goes, a new one of as many is built.
    const int count = static_cast<int>(state.range(0));
    engine::World world;
    world.log().setSink({});
    world.scenes().add("Level", [count](engine::World& w, std::string_view) {
        for (int i = 0; i < count; ++i) w.createObject("object").addComponent<Idle>();
        return engine::SceneResult{};
    });
    world.loadSceneNow("Level");
    for (auto _ : state) world.loadSceneNow("Level");
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_SceneSwitchThousandBehaviours)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
