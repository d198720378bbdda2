#pragma once
// The named, shared materials of one world. Templates name their material ("Player", "Road",
// "Obstacle", "ObstacleTrail", "PlayerTrail"...) and every object made from them shares the
// library's instance, so the colour theme recolours them all by recolouring one material.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Color.hpp"

namespace engine {

class Material;

class MaterialLibrary {
public:
    /// The colour new materials start with (white).
    static constexpr Color defaultColor{1.0f, 1.0f, 1.0f, 1.0f};

    /// The material called `name`, made (lit, opaque, `defaultColor`) on first use. Never null;
    /// the library keeps it for its whole life.
    std::shared_ptr<Material> get(std::string_view name);
    /// The material called `name`, or nullptr when nothing has asked for it yet.
    std::shared_ptr<Material> find(std::string_view name) const;
    /// Names of the materials made so far, in name order.
    std::vector<std::string> names() const;

private:
    std::map<std::string, std::shared_ptr<Material>, std::less<>> materials_;
};

}  // namespace engine
