#pragma once
// Painting scene elements in theme colours: every screen applies its theme table with these,
// skipping elements its scene does not have.

#include <memory>
#include <vector>

#include "platform/core/Color.hpp"
#include "platform/core/Ref.hpp"
#include "platform/graphics/Material.hpp"

namespace quorbel {

/// `c` with its alpha replaced (tables that fix an element's alpha whatever the theme says).
inline engine::Color withAlpha(engine::Color c, float alpha) {
    c.w = alpha;
    return c;
}

/// Sets the colour of a UI text or image, when the scene has it.
template <class Widget>
void paint(const engine::Ref<Widget>& widget, engine::Color color) {
    if (widget) widget->color = color;
}

/// Sets the colour of every UI text or image of a list.
template <class Widget>
void paintAll(const std::vector<engine::Ref<Widget>>& widgets, engine::Color color) {
    for (const auto& w : widgets) paint(w, color);
}

/// Sets a material's main colour (every renderer sharing it changes), when there is one.
inline void paint(const std::shared_ptr<engine::Material>& material, engine::Color color) {
    if (material) material->setColor(color);
}

}  // namespace quorbel
