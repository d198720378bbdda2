#pragma once
// Sorts the 2D drawings of a frame into batches, one draw each, without changing the picture.
// Drawings arrive in painter's order, each with the screen rect it may touch and a kind (the
// program and state it is drawn with). Only drawings that overlap need to keep their order, so
// a drawing joins the first batch of its kind that comes at or after the last batch holding
// something it overlaps; when there is none it opens a new batch at the end. Batches are then
// drawn in their order, each one's drawings in the order they arrived.
//
// Overlap is judged on a grid of small cells over the picture (each cell remembers the last
// batch that touched it): cheap for thousands of glyph quads, and at worst it sees two
// drawings a few pixels apart as touching, which costs a batch, never a wrong picture.

#include <cstddef>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/ui/UIRect.hpp"

namespace engine::gl {

class BatchPlan {
public:
    /// Side of a grid cell, in pixels.
    static constexpr int cellSize = 8;

    /// Forgets every batch and sizes the grid for a picture of `viewport` pixels.
    void begin(glm::ivec2 viewport);
    /// The batch a drawing of `kind` (0 or more) that may touch `bounds` (pixels, y up) goes in.
    /// Rects off the picture are clamped onto it; one that is not finite counts as the whole.
    std::size_t place(const UIRect& bounds, int kind);
    /// Batches so far.
    std::size_t size() const { return kinds_.size(); }
    /// The kind of batch `batch`.
    int kind(std::size_t batch) const { return kinds_[batch]; }

private:
    glm::ivec2 cells_{0, 0};
    /// Per cell: one more than the index of the last batch that touched it (0: none).
    std::vector<std::size_t> last_;
    std::vector<int> kinds_;
    /// Per kind: its batches, in order.
    std::vector<std::vector<std::size_t>> byKind_;
};

}  // namespace engine::gl
