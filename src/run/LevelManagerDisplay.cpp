// LevelManager: what the level shows besides its menus — the colour theme, the level labels
// and the flash meter. (The run flow is in LevelManager.cpp.)

#include <string>

#include "platform/core/World.hpp"
#include "platform/graphics/Camera.hpp"
#include "platform/graphics/Material.hpp"
#include "platform/ui/UIImage.hpp"
#include "platform/ui/UIText.hpp"
#include "run/LevelManager.hpp"
#include "services/GameManager.hpp"
#include "services/ThemePaint.hpp"

namespace quorbel {

namespace {

const engine::Color flashGreen{0.0f, 1.0f, 0.0f, 1.0f};

}  // namespace

// Reads the stored list and paints the theme at the active index, or at index 0 when there is no
// GameManager. An empty list or an index without a theme returns early: hasColors_ is not set, and
// materials and labels keep the colours they have.
void LevelManager::applyTheme() {
    const Constant::Response list = Constant::readColorList(json_);
    if (list.colors.empty()) return;
    const Constant::Colors* theme = Constant::themeAt(list, GameManager::manager ? GameManager::manager->colorIndex : 0);
    if (theme == nullptr) return;
    // The theme is copied into the member because the list is local to this call, while
    // appliedColors() and defaultColor() read the colours later.
    colors_ = *theme;
    hasColors_ = true;
    applyColors(colors_);
}

// The theme's few colours are spread over many targets, so one entry can change distant things:
// the player colour also drives the trail, both progress images and the flash accent, and the
// background colour also fills the level labels.
void LevelManager::applyColors(const Constant::Colors& c) {
    const engine::Color roadColor = Constant::getColor(c.raodcolor);
    const engine::Color playerColor = Constant::getColor(c.player);
    const engine::Color obstacleColor = Constant::getColor(c.obstacle);
    const engine::Color background = Constant::getColor(c.background);
    const engine::Color textColor = Constant::getColor(c.textcolor);

    paint(road, roadColor);
    paint(player, playerColor);
    paint(Obstacle, obstacleColor);
    if (ObstacleTrails) ObstacleTrails->setColor("_TintColor", obstacleColor);
    paint(playerTrail, playerColor);
    if (camera) camera->backgroundColor = background;
    paint(progressImage, playerColor);
    paint(backgroundImage, withAlpha(roadColor, 0.3f));
    paint(currentLevelText, background);
    paint(nextLevelText, background);
    paint(startText, background);
    // Child 0 of the meter takes the road colour at 0.3 alpha, while setFlashAccent colours
    // children 1 and 2.
    if (engine::GameObject* meter = flashObject()) {
        if (auto* i = meter->childOrNull(0) ? meter->child(0).getComponent<engine::UIImage>() : nullptr) {
            i->color = withAlpha(roadColor, 0.3f);
        }
        setFlashAccent(playerColor);
    }
    paintAll(allText, textColor);
    paintAll(allImage, textColor);
    paint(videoProgress, playerColor);
    paint(videoBackground, background);
    paint(videoIcon, roadColor);
    paint(videoText, roadColor);
    paint(diamondButtonImage, background);
    paint(diamondButtonText, textColor);
    paint(diamondText, textColor);
    paint(backgroundShine, withAlpha(background, 0.4f));
}

void LevelManager::setNextLevelNumber(int number) {
    if (nextLevelNumber) nextLevelNumber->text = std::to_string(number);
}

void LevelManager::setCurrentLevelNumber(int number) {
    if (currentLevelNumber) currentLevelNumber->text = std::to_string(number);
}

// --- flash meter ----------------------------------------------------------------------------

engine::GameObject* LevelManager::flashObject() { return flash.get(); }

void LevelManager::setFlashVisible(bool visible) {
    if (engine::GameObject* meter = flashObject()) meter->setActive(visible);
}

// Turns the meter's 0 to 100 scale into a fill fraction on child 1, so a currentValue of 45 gives
// 0.45. A missing meter or child is skipped.
void LevelManager::setFlashFill() {
    engine::GameObject* meter = flashObject();
    engine::GameObject* fill = meter != nullptr ? meter->childOrNull(1) : nullptr;
    if (fill == nullptr) return;
    if (auto* image = fill->getComponent<engine::UIImage>()) image->setFillAmount(currentValue / 100.0f);
}

void LevelManager::setFlashAccent(engine::Color color) {
    engine::GameObject* meter = flashObject();
    if (meter == nullptr) return;
    for (std::size_t child : {std::size_t{1}, std::size_t{2}}) {
        engine::GameObject* o = meter->childOrNull(child);
        if (auto* image = o != nullptr ? o->getComponent<engine::UIImage>() : nullptr) image->color = color;
    }
}

// Fills the meter by speed1 units a second: at speed1 = 50 and a frame of 0.02 s a call adds 1.
// Once isFlashed is set, calls only refresh the fill until decrementValue has run the meter down
// and cleared the flag.
void LevelManager::incrementValue() {
    if (!isFlashed) {
        setFlashVisible(true);
        // The test comes before the step, so the meter may pass 100 by one step before it
        // is set to exactly 100 on the next call.
        if (currentValue < 100.0f) {
            currentValue += speed1 * world().time().deltaTime();
        } else {
            isFlashed = true;
            currentValue = 100.0f;
            changeColor();
        }
    }
    setFlashFill();
}

// Drains by speed2 units a second. The test comes before the step here too: 0.5 less a step of 1
// leaves -0.5, and the next call sets 0, clears isFlashed, restores the accent and hides the
// meter.
void LevelManager::decrementValue() {
    if (currentValue > 0.0f) {
        currentValue -= speed2 * world().time().deltaTime();
    } else {
        isFlashed = false;
        currentValue = 0.0f;
        defaultColor();
        setFlashVisible(false);
    }
    setFlashFill();
}

void LevelManager::changeColor() { setFlashAccent(flashGreen); }

// Without an applied theme there is no player colour to return to, so the accent is left as it is.
void LevelManager::defaultColor() {
    if (hasColors_) setFlashAccent(Constant::getColor(colors_.player));
}

}  // namespace quorbel
