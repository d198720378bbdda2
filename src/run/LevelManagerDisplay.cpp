// LevelManager: what the level shows besides its menus — the colour theme, the level labels
// and the flash meter. (The run flow is in LevelManager.cpp.)

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

#include "ghost/GhostRace.hpp"
#include "services/RunnerRule.hpp"
#include "platform/core/World.hpp"
#include "platform/graphics/Camera.hpp"
#include "platform/graphics/Material.hpp"
#include "platform/ui/Legibility.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UIImage.hpp"
#include "platform/ui/UIText.hpp"
#include "run/LevelManager.hpp"
#include "services/GameManager.hpp"
#include "services/ThemePaint.hpp"

namespace quorbel {

namespace {

const engine::Color flashGreen{0.0f, 1.0f, 0.0f, 1.0f};

/// The first of the theme's `candidates` that reads against `behind` at `minimum` (3:1 for an
/// icon or a control, 4.5:1 for body text), else black or white, whichever reads better: some
/// themes (the built-in one among them) pick their text colour close to their background.
engine::Color readingOn(std::initializer_list<engine::Color> candidates, engine::Color behind, float minimum) {
    for (const engine::Color c : candidates) {
        if (engine::Legibility::contrast(c, behind) >= minimum) return c;
    }
    const engine::Color black{0.0f, 0.0f, 0.0f, 1.0f};
    const engine::Color white{1.0f, 1.0f, 1.0f, 1.0f};
    return engine::Legibility::contrast(black, behind) > engine::Legibility::contrast(white, behind) ? black : white;
}

/// The continue offer is the one button a player must find at once after a crash, and it lies
/// over the road as often as over the background, which may differ by far: filled in the theme
/// accent that stands out most from the road (3:1, a control's measure; black or white when
/// none does), ringed in black or white, whichever stands out from the fill, so that where the
/// fill meets a colour close to its own the ring divides them. Its label and icon take the
/// theme colour that reads on the fill as body text does (4.5:1).
struct OfferColors {
    engine::Color fill;
    engine::Color rim;
    engine::Color label;
};

OfferColors continueOffer(engine::Color player, engine::Color obstacle, engine::Color road, engine::Color text,
                          engine::Color background) {
    const engine::Color opaqueRoad = withAlpha(road, 1.0f);
    engine::Color fill = readingOn({}, opaqueRoad, 3.0f);
    float best = 0.0f;
    for (const engine::Color c : {withAlpha(player, 1.0f), withAlpha(obstacle, 1.0f), withAlpha(text, 1.0f)}) {
        const float contrast = engine::Legibility::contrast(c, opaqueRoad);
        if (contrast >= 3.0f && contrast > best) {
            best = contrast;
            fill = c;
        }
    }
    const engine::Color rim = readingOn({}, fill, 21.0f);
    const engine::Color label = readingOn({withAlpha(background, 1.0f), opaqueRoad, withAlpha(text, 1.0f)}, fill, 4.5f);
    return {fill, rim, label};
}

}  // namespace

void LevelManager::applyTheme() {
    GameManager* gm = GameManager::manager.get();
    if (gm == nullptr) return;
    const Constant::Response& list = gm->themes();
    if (list.colors.empty()) return;
    const Constant::Colors* theme = Constant::themeAt(list, themeIndex());
    if (theme == nullptr) return;
    colors_ = *theme;
    hasColors_ = true;
    applyColors(colors_);
}

void LevelManager::applyColors(const Constant::Colors& colors) {
    const ThemeColors c = ThemeColors::of(colors);
    const engine::Color roadColor = c.road;
    const engine::Color playerColor = c.player;
    const engine::Color obstacleColor = c.obstacle;
    const engine::Color background = c.background;
    const engine::Color textColor = c.text;

    // The best-progress mark is none of the shared elements, so it may go first.
    paintBestProgressMark(readingOn({withAlpha(textColor, 1.0f), withAlpha(roadColor, 1.0f)}, background, 3.0f),
                          withAlpha(background, 1.0f));
    paintScene(c);
    paint(letGoText, background);
    paint(flashText, background);
    if (engine::GameObject* meter = flashObject()) {
        if (auto* i = meter->childOrNull(0) ? meter->child(0).getComponent<engine::UIImage>() : nullptr) {
            i->color = withAlpha(roadColor, 0.3f);
        }
        setFlashAccent(playerColor);
    }
    paintTexts(c);
    paint(videoProgress, playerColor);
    const OfferColors offer = continueOffer(playerColor, obstacleColor, roadColor, textColor, background);
    paint(videoBackground, offer.fill);
    if (videoBackground) {
        engine::GameObject* button = videoBackground->gameObject().parent();
        engine::GameObject* rim = button != nullptr ? button->findChild("Rim") : nullptr;
        if (auto* image = rim != nullptr ? rim->getComponent<engine::UIImage>() : nullptr) image->color = offer.rim;
    }
    paint(videoIcon, offer.label);
    paint(videoText, offer.label);
    paint(diamondButtonImage, background);
    paint(diamondButtonText, textColor);
    paint(diamondText, textColor);
    paint(backgroundShine, withAlpha(background, 0.4f));
}

// --- best progress marker -------------------------------------------------------------------

void LevelManager::recordBestProgress(float progress, bool finished) {
    if (!std::isfinite(progress)) return;
    progress = std::clamp(progress, 0.0f, 1.0f);
    GameManager* gm = GameManager::manager.get();
    const bool better = progress > bestProgress_;
    // The daily and a challenge keep no level progress: the marker moves for this visit only.
    const bool stored = better && gm != nullptr && !gm->specialLevel;
    const auto result = [&] {
        if (stored) gm->setBestProgress(progress);
        // The run itself (a new best kept as the level's ghost, the daily's result and prize)
        // goes in the same transaction as the best.
        if (GhostRace* race = GhostRace::race.get()) race->runEnded(progress, finished);
    };
    if (gm != nullptr) {
        gm->storeTogether(result);
    } else {
        result();
    }
    if (!better) return;
    bestProgress_ = progress;
    placeBestProgressMark();
}

void LevelManager::paintBestProgressMark(engine::Color tick, engine::Color rim) {
    engine::UIImage* mark = bestProgressMark.get();
    if (mark == nullptr) return;
    mark->color = rim;
    engine::GameObject* inner = mark->gameObject().childOrNull(0);
    if (auto* image = inner != nullptr ? inner->getComponent<engine::UIImage>() : nullptr) image->color = tick;
}

void LevelManager::placeBestProgressMark() {
    engine::UIImage* mark = bestProgressMark.get();
    if (mark == nullptr) return;
    mark->gameObject().setActive(bestProgress_ > 0.0f);
    const auto* bar = levelProgressImage ? levelProgressImage->gameObject().getComponent<engine::RectTransform>() : nullptr;
    auto* place = mark->gameObject().getComponent<engine::RectTransform>();
    if (bar == nullptr || place == nullptr) return;
    // The bar fills from its left end; the marker sits where that fill reached.
    place->anchoredPosition.x = bar->anchoredPosition.x + (bestProgress_ - 0.5f) * bar->sizeDelta.x;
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

void LevelManager::setFlashFill() {
    engine::GameObject* meter = flashObject();
    engine::GameObject* fill = meter != nullptr ? meter->childOrNull(1) : nullptr;
    if (fill == nullptr) return;
    if (auto* image = fill->getComponent<engine::UIImage>()) image->setFillAmount(currentValue / RunnerRule::meterFull);
}

void LevelManager::setFlashAccent(engine::Color color) {
    engine::GameObject* meter = flashObject();
    if (meter == nullptr) return;
    for (std::size_t child : {std::size_t{1}, std::size_t{2}}) {
        engine::GameObject* o = meter->childOrNull(child);
        if (auto* image = o != nullptr ? o->getComponent<engine::UIImage>() : nullptr) image->color = color;
    }
}

void LevelManager::showMeter(const RunnerRule::Frame& frame) {
    if (frame.filling) setFlashVisible(true);
    if (frame.filled) changeColor();
    if (frame.emptied) {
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
