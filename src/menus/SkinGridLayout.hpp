#pragma once
// Lays out the items of one shop page in rows of three, top-left first, in the order they
// were added. Only the items' anchored positions are set; their size is the template's.

#include <glm/vec2.hpp>

#include "platform/core/Behaviour.hpp"

namespace quorbel {

class SkinGridLayout : public engine::Cloneable<SkinGridLayout, engine::Behaviour> {
public:
    /// Items in one row.
    int columns = 3;
    /// Distance between the centres of neighbouring cells, in canvas units.
    glm::vec2 cellSpacing{320.0f, 340.0f};

    /// Places every child now (also done every frame, so items added later find their cell).
    void arrange();
    /// The anchored position of the item in cell `index` (row by row from the top left).
    glm::vec2 cellPosition(int index) const;

    /// Places the items on the first frame and on every frame after.
    void start() override { arrange(); }
    void update() override { arrange(); }
};

}  // namespace quorbel
