#include "platform/ui/UIImage.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

void UIImage::setFillAmount(float amount) {
    // Progress values come from arithmetic (distance over length, meter over 100) and can
    // step past the ends for a frame, or be 0/0; neither may draw a broken bar.
    fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

UIRect UIImage::filledRect(const UIRect& rect) const {
    UIRect out = rect;
    const glm::vec2 size = rect.size();
    if (fillMethod == FillMethod::Horizontal) {
        if (fillOrigin == FillOrigin::Right) {
            out.min.x = rect.max.x - size.x * fillAmount_;
        } else {
            out.max.x = rect.min.x + size.x * fillAmount_;
        }
    } else if (fillMethod == FillMethod::Vertical) {
        if (fillOrigin == FillOrigin::Top) {
            out.min.y = rect.max.y - size.y * fillAmount_;
        } else {
            out.max.y = rect.min.y + size.y * fillAmount_;
        }
    }
    return out;
}

}  // namespace engine
