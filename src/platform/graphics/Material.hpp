#pragma once
// A material: how a surface is coloured. Renderers hold materials by shared pointer, so
// recolouring one material recolours every object that uses it (the colour theme relies on
// this). A renderer that needs a colour of its own holds a copy instead.

#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "platform/core/Color.hpp"

namespace engine {

class Material {
public:
    /// A white, lit, opaque material called `name`.
    explicit Material(std::string name = "Default", Color color = Color(1.0f));

    /// The name the material was made or copied under (for logs and the material library).
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    /// The main colour.
    Color color() const { return color_; }
    void setColor(Color color) { color_ = color; }

    /// Sets a named colour property (for example "_TintColor" on trail materials).
    void setColor(std::string_view property, Color color);
    /// The named colour property; the main colour when the material has no such property.
    Color color(std::string_view property) const;
    /// True when the named colour property has been set.
    bool hasColor(std::string_view property) const;
    /// Every named colour property, by name.
    const std::map<std::string, Color, std::less<>>& colors() const { return colors_; }

    /// Unlit materials ignore the scene's light and draw their colour as it is.
    bool unlit = false;
    /// Additive materials add their colour to what is behind them (glows, sparks); otherwise
    /// the colour's alpha blends it over what is behind.
    bool additive = false;
    /// Striped materials carry fine diagonal stripes a seventh darker, so what wears them
    /// reads by its pattern as well as its colour (colour-blind players, themes whose colours
    /// lie close).
    bool striped = false;

private:
    std::string name_;
    Color color_;
    std::map<std::string, Color, std::less<>> colors_;
};

}  // namespace engine
