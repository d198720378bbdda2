#pragma once
// The game's random source: seedable so a headless run is repeatable. The draws are our own
// (not std::uniform_int_distribution, whose results differ between standard libraries), so a
// seed gives the same game everywhere.

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 0) : engine_(seed) {}

    /// Restarts the sequence from `seed`.
    void seed(std::uint64_t seed) { engine_.seed(seed); }
    /// Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int range(int minInclusive, int maxExclusive);
    /// Uniform float in [minInclusive, maxInclusive].
    float range(float minInclusive, float maxInclusive);
    /// Uniform float in [0, 1].
    float value();

private:
    std::mt19937_64 engine_;
};

}  // namespace engine
