// Cost of one committed write and of one read on a real store file in a temp dir under /tmp.
// Goal: a write under 100 us (WAL, synchronous=NORMAL, no fsync per write), a read a few us.

#include "platform/core/Log.hpp"
#include "platform/store/PreferencesStore.hpp"
#include "support/TempDir.hpp"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

using engine::Log;
using engine::PreferencesStore;

/// A store in a fresh temp dir, with a few keys like a player's.
struct BenchStore {
    BenchStore() : dir("bench-store", "/tmp") {
        log.setSink(Log::stderrSink());
        auto opened = PreferencesStore::open(dir.path(), log);
        if (!opened) {
            log.error(opened.error().message);
            std::abort();
        }
        store.emplace(std::move(opened.store()));
        for (int i = 0; i < 50; ++i) {
            std::string key("level.");
            key.append(std::to_string(i)).append(".stars");
            if (!store->setInt(key, i % 4)) std::abort();
        }
        if (!store->setInt("diamonds", 0) || !store->setString("skin", "gold")) std::abort();
    }

    test_support::TempDir dir;
    Log log;
    std::optional<PreferencesStore> store;
};

void BM_StoreSetInt(benchmark::State& state) {
    BenchStore bench;
    int value = 0;
    for (auto _ : state) {
        value ^= 1;  // alternate, so every write changes the row
        if (!bench.store->setInt("diamonds", value)) state.SkipWithError("setInt failed");
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StoreSetInt);

void BM_StoreSetString(benchmark::State& state) {
    BenchStore bench;
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        if (!bench.store->setString("skin", flip ? "gold" : "silver")) state.SkipWithError("setString failed");
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StoreSetString);

void BM_StoreGetInt(benchmark::State& state) {
    BenchStore bench;
    for (auto _ : state) benchmark::DoNotOptimize(bench.store->getInt("level.17.stars", -1));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StoreGetInt);

void BM_StoreGetString(benchmark::State& state) {
    BenchStore bench;
    for (auto _ : state) benchmark::DoNotOptimize(bench.store->getString("skin", ""));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StoreGetString);

void BM_StoreOpen(benchmark::State& state) {
    BenchStore bench;
    bench.store.reset();  // close it: each iteration opens (lock, quick_check, prepare) and closes
    for (auto _ : state) {
        auto opened = PreferencesStore::open(bench.dir.path(), bench.log);
        if (!opened) state.SkipWithError("open failed");
    }
}
BENCHMARK(BM_StoreOpen)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
