#include "platform/render/QualityWatch.hpp"

namespace engine {

bool QualityWatch::take(double seconds) {
    if (quality_ == RenderQuality::Low) return false;
    ++frames_;
    if (!(seconds <= settings_.budgetSeconds)) ++late_;
    if (frames_ < settings_.stretch) return false;
    // More than half late: a stray slow frame (a scene loading, a hitch of the system) is not enough.
    const bool slow = 2 * late_ > frames_;
    frames_ = 0;
    late_ = 0;
    if (!slow) return false;
    quality_ = quality_ == RenderQuality::Full ? RenderQuality::Reduced : RenderQuality::Low;
    return true;
}

}  // namespace engine
