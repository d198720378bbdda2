/*
 * Applies one set of theme colours to the elements two screens share. ThemeColors::of() turns the
 * theme's texts into colours, then paintScene() and paintTexts() hand them out, passing over
 * elements that are not set.
 */
#include "services/ThemedScreen.hpp"

#include "platform/graphics/Camera.hpp"
#include "platform/graphics/Material.hpp"
#include "platform/ui/UIImage.hpp"
#include "platform/ui/UIText.hpp"
#include "services/ThemePaint.hpp"

namespace quorbel {

ThemeColors ThemeColors::of(const Constant::Colors& c) {
    // The values fill the struct by position, so their order must follow its fields: road, player,
    // obstacle, background, text.
    return {Constant::getColor(c.raodcolor), Constant::getColor(c.player), Constant::getColor(c.obstacle),
            Constant::getColor(c.background), Constant::getColor(c.textcolor)};
}

void ThemedScreen::paintScene(const ThemeColors& c) const {
    paint(road, c.road);
    paint(player, c.player);
    paint(Obstacle, c.obstacle);
    if (ObstacleTrails) ObstacleTrails->setColor("_TintColor", c.obstacle);
    paint(playerTrail, c.player);
    if (camera) camera->backgroundColor = c.background;
    paint(progressImage, c.player);
    paint(backgroundImage, withAlpha(c.road, 0.3f));
    paint(currentLevelText, c.background);
    paint(nextLevelText, c.background);
    paint(startText, c.background);
}

void ThemedScreen::paintTexts(const ThemeColors& c) const {
    paintAll(allText, c.text);
    paintAll(allImage, c.text);
}

}  // namespace quorbel
