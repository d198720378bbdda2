#include "menus/HomeManager.hpp"

#include "menus/SharePanel.hpp"
#include "platform/core/Resources.hpp"
#include "platform/core/SaturatingAdd.hpp"
#include "platform/core/World.hpp"
#include "platform/graphics/Camera.hpp"
#include "platform/graphics/Material.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/ui/UIImage.hpp"
#include "platform/ui/UIText.hpp"
#include "services/GameManager.hpp"
#include "services/SkinTemplates.hpp"
#include "services/ThemePaint.hpp"
#include "sound/GameAudio.hpp"

namespace quorbel {

namespace {

// Where the preview appears; it drops from here onto the stand below it.
constexpr glm::vec3 previewDrop{0.0f, 1.0f, 0.0f};

void setShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->setActive(shown);
}

}  // namespace

void HomeManager::start() {
    GameManager* gm = GameManager::manager.get();
    json = gm != nullptr ? gm->getColors() : std::string();
    // A copy: the list a later read parses anew must not change under this frame.
    const Constant::Response themes = gm != nullptr ? gm->themes() : Constant::Response{};
    if (gm != nullptr && gm->isBannerShow) loadBanner();
    const int levels = gm != nullptr ? gm->levelIncrement : 0;
    // Saturating, as the count itself is: the end of int shows as the end of int.
    setNextLevelNumber(engine::saturatingAdd(levels, 2));
    setCurrentLevelNumber(engine::saturatingAdd(levels, 1));
    setDiamondScoreText();
    makeSkinPreview();
    setShown(exitMenu, false);
    if (!themes.colors.empty()) applyTheme(themes);
    decideUpdatePrompt();
    startSpecials();
}

void HomeManager::update() {
    // The key's state, not a press: holding it keeps the one prompt up. Over the share panel
    // it only closes the panel.
    if (sharePanel) sharePanel->closeOnBack();
    if (world().input().backHeld()) showExitMenu();
}

void HomeManager::onDestroy() {
    if (GameManager* gm = GameManager::manager.get(); gm != nullptr && gm->isBannerShow) gm->destroyBanner();
}

void HomeManager::makeSkinPreview() {
    body = SkinTemplates::load(world());
    // Leaving here keeps the indexing below from touching an empty list; the screen then has no
    // preview.
    if (body.empty()) return;
    const int index = GameManager::manager ? GameManager::manager->playerIndex : 0;
    engine::GameObject& preview = world().instantiate(*body[SkinTemplates::indexFor(body, index)]);
    preview.transform().setPosition(previewDrop);
    preview.addComponent<engine::Rigidbody>();
    bodyBox = &preview;
}

void HomeManager::applyTheme(const Constant::Response& list) {
    const Constant::Colors* theme = Constant::themeAt(list, GameManager::manager ? GameManager::manager->colorIndex : 0);
    if (theme == nullptr) return;
    // The theme is copied into the member because appliedColors() hands out its address after
    // start()'s local list is gone.
    colors_ = *theme;
    hasColors_ = true;
    applyColors(colors_);
}

void HomeManager::applyColors(const Constant::Colors& colors) {
    const ThemeColors c = ThemeColors::of(colors);
    paintScene(c);
    paintTexts(c);
    paintAll(buttonBackground, c.text);
    paintAll(buttonText, c.background);
    paintAll(menuText, c.text);
    paintAll(menuBackground, c.background);
}

void HomeManager::decideUpdatePrompt() {
    const int announced = GameManager::manager ? GameManager::manager->versionCode : 0;
    // 0: nothing announced yet, so the installed version is not even asked for.
    setShown(updateAlert, announced != 0 && GetVersionCode() < announced);
    if (updateAlert && updateAlert->activeSelf()) GameAudio::play(sounds::prompt);
}

void HomeManager::setCurrentLevelNumber(int number) {
    if (currentLevelNumber) currentLevelNumber->text = std::to_string(number);
}

void HomeManager::setNextLevelNumber(int number) {
    if (nextLevelNumber) nextLevelNumber->text = std::to_string(number);
}

void HomeManager::setDiamondScoreText() {
    const int score = GameManager::manager ? GameManager::manager->diamondScore : 0;
    if (diamondText) diamondText->text = "x " + std::to_string(score);
}

}  // namespace quorbel
