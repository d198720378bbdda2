#pragma once
// Numbers that data files give for float fields. The JSON parser keeps numbers as doubles, and
// a finite double such as 1e300 has no float: converted it becomes infinite, and one infinite
// coordinate or speed turns everything it touches into NaN. So a number meant for a float
// must lie within the float range; readers treat any other as a wrong member.

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace engine {

/// True when `value` is a JSON number that converts to a finite float.
inline bool isFloatNumber(const nlohmann::json& value) {
    if (!value.is_number()) return false;
    const double v = value.get<double>();
    return std::isfinite(v) && std::fabs(v) <= static_cast<double>(std::numeric_limits<float>::max());
}

}  // namespace engine
