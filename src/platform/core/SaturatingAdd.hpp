#pragma once
// Integer addition that stops at the type's limits instead of wrapping: counters and totals
// that a long game (or an edited store) drives to the end of int stay there.

#include <limits>

namespace engine {

constexpr int saturatingAdd(int a, int b) {
    int sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

}  // namespace engine
