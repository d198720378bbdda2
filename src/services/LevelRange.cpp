#include "services/LevelRange.hpp"

namespace quorbel {

int LevelRange::bringIntoRange(int number, int totalLevel) {
    if (number < 0) return 0;
    if (number < totalLevel) return number;
    const int cycle = totalLevel - capLevel;
    if (cycle <= 1) return capLevel;  // the cap level repeats on its own
    return capLevel + (number - capLevel) % cycle;
}

}  // namespace quorbel
