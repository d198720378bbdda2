/*
 * Stores a main colour beside a map of named colours; reading a name that was never set falls
 * through to the main colour, so that property keeps following later changes to the main colour.
 */
#include "platform/graphics/Material.hpp"

#include <utility>

namespace engine {

Material::Material(std::string name, Color color) : name_(std::move(name)), color_(color) {}

void Material::setColor(std::string_view property, Color color) {
    auto it = colors_.find(property);
    if (it == colors_.end()) {
        colors_.emplace(std::string(property), color);
    } else {
        it->second = color;
    }
}

Color Material::color(std::string_view property) const {
    auto it = colors_.find(property);
    return it == colors_.end() ? color_ : it->second;
}

bool Material::hasColor(std::string_view property) const { return colors_.find(property) != colors_.end(); }

}  // namespace engine
