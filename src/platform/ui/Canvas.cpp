#include "platform/ui/Canvas.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

float Canvas::scaleFor(glm::vec2 windowSize) const {
    if (!(windowSize.x > 0.0f && windowSize.y > 0.0f && referenceResolution.x > 0.0f && referenceResolution.y > 0.0f)) {
        return 1.0f;
    }
    if (screenMatchMode == ScreenMatchMode::Expand) {
        return std::min(windowSize.x / referenceResolution.x, windowSize.y / referenceResolution.y);
    }
    // Blending the logarithms keeps the blend symmetric: a window twice as wide and half as
    // tall as the reference gives 1 at match 0.5, not 1.25.
    const float logWidth = std::log2(windowSize.x / referenceResolution.x);
    const float logHeight = std::log2(windowSize.y / referenceResolution.y);
    const float match = std::isfinite(matchWidthOrHeight) ? std::clamp(matchWidthOrHeight, 0.0f, 1.0f) : 0.5f;
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

}  // namespace engine
