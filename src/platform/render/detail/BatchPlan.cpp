#include "platform/render/detail/BatchPlan.hpp"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

namespace engine::gl {

void BatchPlan::begin(glm::ivec2 viewport) {
    cells_ = glm::max((viewport + glm::ivec2(cellSize - 1)) / cellSize, glm::ivec2(1));
    last_.assign(static_cast<std::size_t>(cells_.x) * static_cast<std::size_t>(cells_.y), 0);
    kinds_.clear();
    for (auto& batches : byKind_) batches.clear();
}

std::size_t BatchPlan::place(const UIRect& bounds, int kind) {
    // The cells the rect touches, clamped onto the grid (a rect that is not finite covers it all).
    const auto cell = [](float v, int count) {
        return static_cast<int>(std::clamp(std::floor(v / static_cast<float>(cellSize)), 0.0f, static_cast<float>(count - 1)));
    };
    int x0 = 0;
    int y0 = 0;
    int x1 = cells_.x - 1;
    int y1 = cells_.y - 1;
    if (std::isfinite(bounds.min.x) && std::isfinite(bounds.min.y) && std::isfinite(bounds.max.x) &&
        std::isfinite(bounds.max.y)) {
        x0 = cell(std::min(bounds.min.x, bounds.max.x), cells_.x);
        x1 = cell(std::max(bounds.min.x, bounds.max.x), cells_.x);
        y0 = cell(std::min(bounds.min.y, bounds.max.y), cells_.y);
        y1 = cell(std::max(bounds.min.y, bounds.max.y), cells_.y);
    }
    const auto at = [&](int x, int y) -> std::size_t& {
        return last_[static_cast<std::size_t>(y) * static_cast<std::size_t>(cells_.x) + static_cast<std::size_t>(x)];
    };
    std::size_t after = 0;  // one more than the last batch under the rect
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) after = std::max(after, at(x, y));
    }
    // The last batch under the rect may itself be of this kind: joining it keeps the order.
    const std::size_t from = after > 0 ? after - 1 : 0;
    const auto k = static_cast<std::size_t>(std::max(kind, 0));
    if (byKind_.size() <= k) byKind_.resize(k + 1);
    std::vector<std::size_t>& mine = byKind_[k];
    const auto found = std::lower_bound(mine.begin(), mine.end(), from);
    std::size_t batch = 0;
    if (found != mine.end()) {
        batch = *found;
    } else {
        batch = kinds_.size();
        kinds_.push_back(static_cast<int>(k));
        mine.push_back(batch);
    }
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) at(x, y) = std::max(at(x, y), batch + 1);
    }
    return batch;
}

}  // namespace engine::gl
