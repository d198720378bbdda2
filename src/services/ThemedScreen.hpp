#pragma once
// What the home screen and the level paint alike with the colour theme: the shared materials
// of the road, the body, the obstacles and the two trails, the camera's background, the
// progress bar, the level labels and the start caption, and the texts and images that take
// the theme's text colour. Both screens' behaviours derive from this, so their scene builders
// set these fields by their names; each screen paints its own elements around the two steps.

#include <memory>
#include <vector>

#include "platform/core/Color.hpp"
#include "platform/core/Ref.hpp"
#include "services/Constant.hpp"

namespace engine {
class Camera;
class Material;
class UIImage;
class UIText;
}  // namespace engine

namespace quorbel {

/// A theme's colours, read from its texts once.
struct ThemeColors {
    engine::Color road;
    engine::Color player;
    engine::Color obstacle;
    engine::Color background;
    engine::Color text;

    static ThemeColors of(const Constant::Colors& c);
};

class ThemedScreen {
public:
    /// Materials tinted with the theme (road, player, obstacles, their trails).
    std::shared_ptr<engine::Material> road;
    std::shared_ptr<engine::Material> player;
    std::shared_ptr<engine::Material> Obstacle;
    std::shared_ptr<engine::Material> ObstacleTrails;
    std::shared_ptr<engine::Material> playerTrail;
    /// Its background colour is tinted.
    engine::Ref<engine::Camera> camera;
    /// The progress bar's fill (the player's colour) and backdrop (the road's, faint).
    engine::Ref<engine::UIImage> progressImage;
    engine::Ref<engine::UIImage> backgroundImage;
    /// The level labels and the "start" caption take the background colour (a C++ field can't
    /// share its name with the start() hook).
    engine::Ref<engine::UIText> currentLevelText;
    engine::Ref<engine::UIText> nextLevelText;
    engine::Ref<engine::UIText> startText;
    /// Further texts and images that all take the theme's text colour.
    std::vector<engine::Ref<engine::UIText>> allText;
    std::vector<engine::Ref<engine::UIImage>> allImage;

protected:
    /// The materials (the trail takes the player's colour, not the theme's trail colour), the
    /// camera, the progress bar and the labels.
    void paintScene(const ThemeColors& c) const;
    /// allText and allImage.
    void paintTexts(const ThemeColors& c) const;
};

}  // namespace quorbel
