// Cost of the path queries the player runs every frame and of building a level's road.
// Goals: closestDistanceTo under 1 us on a 2,000-vertex path for points near the road;
// pointAtDistance a few tens of ns; the road mesh of a 300-unit road well under 1 ms.

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include <glm/geometric.hpp>

#include "platform/path/BezierPath.hpp"
#include "platform/path/RoadMeshBuilder.hpp"
#include "platform/path/VertexPath.hpp"

namespace {

using engine::BezierPath;
using engine::EndOfPathInstruction;
using engine::VertexPath;

/// A level-like road that swings left and right as it runs along +Z, `length` units long or so.
std::vector<glm::vec3> roadAnchors(float length, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> side(-14.0f, 14.0f);
    std::uniform_real_distribution<float> rise(-1.5f, 1.5f);
    std::vector<glm::vec3> out{{0, 0, 0}};
    for (float z = 22.0f; z < length * 0.93f; z += 22.0f) out.emplace_back(side(rng), rise(rng), z);
    return out;
}

/// A path of about `vertices` vertices at the default 0.5 spacing.
VertexPath pathOfVertices(int vertices) { return VertexPath(BezierPath(roadAnchors(0.5f * static_cast<float>(vertices), 3))); }

/// Points within a few units of the road: where the player body and obstacles are.
std::vector<glm::vec3> pointsNear(const VertexPath& path, std::size_t count) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> along(0.0f, path.length());
    std::normal_distribution<float> off(0.0f, 2.0f);
    std::vector<glm::vec3> out;
    for (std::size_t i = 0; i < count; ++i) {
        out.push_back(path.pointAtDistance(along(rng), EndOfPathInstruction::Stop) + glm::vec3(off(rng), 1.0f, off(rng)));
    }
    return out;
}

void BM_ClosestDistanceNearRoad(benchmark::State& state) {
    const VertexPath path = pathOfVertices(static_cast<int>(state.range(0)));
    const auto points = pointsNear(path, 4096);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(path.closestDistanceTo(points[i++ & 4095]));
    }
    state.counters["vertices"] = static_cast<double>(path.vertexCount());
}
BENCHMARK(BM_ClosestDistanceNearRoad)->Arg(2000);

void BM_ClosestDistanceAnywhereAround(benchmark::State& state) {
    // Up to 40 units off the road: the shell search has to widen.
    const VertexPath path = pathOfVertices(2000);
    std::mt19937 rng(9);
    std::uniform_real_distribution<float> along(0.0f, path.length());
    std::uniform_real_distribution<float> off(-40.0f, 40.0f);
    std::vector<glm::vec3> points;
    for (int k = 0; k < 4096; ++k) {
        points.push_back(path.pointAtDistance(along(rng), EndOfPathInstruction::Stop) + glm::vec3(off(rng), 0.0f, off(rng)));
    }
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(path.closestDistanceTo(points[i++ & 4095]));
}
BENCHMARK(BM_ClosestDistanceAnywhereAround);

void BM_ClosestDistanceScanForReference(benchmark::State& state) {
    // What the spatial index saves: a scan of every segment.
    const VertexPath path = pathOfVertices(2000);
    const auto points = pointsNear(path, 4096);
    const auto& v = path.points();
    std::size_t i = 0;
    for (auto _ : state) {
        const glm::vec3 p = points[i++ & 4095];
        float best = 1e30f;
        for (std::size_t s = 0; s + 1 < v.size(); ++s) {
            const glm::vec3 ab = v[s + 1] - v[s];
            const float t = glm::clamp(glm::dot(p - v[s], ab) / glm::dot(ab, ab), 0.0f, 1.0f);
            const glm::vec3 d = v[s] + ab * t - p;
            best = std::min(best, glm::dot(d, d));
        }
        benchmark::DoNotOptimize(best);
    }
}
BENCHMARK(BM_ClosestDistanceScanForReference);

void BM_PointAtDistance(benchmark::State& state) {
    const VertexPath path = pathOfVertices(2000);
    std::mt19937 rng(1);
    std::uniform_real_distribution<float> along(-50.0f, path.length() + 50.0f);
    std::vector<float> distances(4096);
    for (float& d : distances) d = along(rng);
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(path.pointAtDistance(distances[i++ & 4095], EndOfPathInstruction::Loop));
}
BENCHMARK(BM_PointAtDistance);

void BM_RotationAtDistance(benchmark::State& state) {
    const VertexPath path = pathOfVertices(2000);
    std::mt19937 rng(2);
    std::uniform_real_distribution<float> along(0.0f, path.length());
    std::vector<float> distances(4096);
    for (float& d : distances) d = along(rng);
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(path.rotationAtDistance(distances[i++ & 4095]));
}
BENCHMARK(BM_RotationAtDistance);

void BM_SamplePath300(benchmark::State& state) {
    const BezierPath curve(roadAnchors(300.0f, 4));
    for (auto _ : state) {
        VertexPath path(curve);
        benchmark::DoNotOptimize(path.length());
    }
    const VertexPath path(curve);
    state.counters["length"] = path.length();
    state.counters["vertices"] = static_cast<double>(path.vertexCount());
}
BENCHMARK(BM_SamplePath300)->Unit(benchmark::kMicrosecond);

void BM_RoadMeshBuild300(benchmark::State& state) {
    const VertexPath path(BezierPath(roadAnchors(300.0f, 4)));
    for (auto _ : state) {
        engine::Mesh mesh = engine::buildRoadMesh(path, {});
        benchmark::DoNotOptimize(mesh.indices.data());
    }
    state.counters["triangles"] = static_cast<double>(engine::buildRoadMesh(path, {}).triangleCount());
    state.counters["length"] = path.length();
}
BENCHMARK(BM_RoadMeshBuild300)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
