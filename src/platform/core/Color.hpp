#pragma once
// Colours are four floats, red, green, blue, alpha, each 0 to 1, in gamma space.

#include <glm/vec4.hpp>

namespace engine {

using Color = glm::vec4;

inline constexpr Color transparentBlack{0.0f, 0.0f, 0.0f, 0.0f};

}  // namespace engine
