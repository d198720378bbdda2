// The menus as they are drawn: the skin shop's turning models show inside their items, each
// about as big as the others whatever scale its model was made at and in its own colour (the
// first skin in the theme's), the shop costs no more draw
// calls than a running level, and pictures of the home screen and the shop are kept as test
// artifacts.

#include <gtest/gtest.h>

#include "menus/PlayerSkinManager.hpp"
#include "menus/SkinUnlockCelebration.hpp"
#include "platform/core/World.hpp"
#include "services/Constant.hpp"
#include "services/GameManager.hpp"
#include "platform/render/RenderFixture.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/UIButton.hpp"
#include "platform/ui/UIImage.hpp"
#include "platform/ui/UILayout.hpp"

namespace {

using test_support::RenderFixture;

class MenuRender : public RenderFixture {
protected:
    void openShop() {
        quorbel::SessionSettings s;
        s.network = false;
        startGame(s);
        session_->runFrames(1);
        ASSERT_TRUE(world().loadSceneNow("PlayerSkinScene")) << world().lastSceneError();
        session_->runFrames(30);
    }
    static engine::GameObject* find(engine::GameObject& o, const std::string& name) {
        if (o.name() == name) return &o;
        for (std::size_t i = 0; i < o.childCount(); ++i) {
            if (engine::GameObject* found = find(o.child(i), name)) return found;
        }
        return nullptr;
    }
    /// Item `n` of the shop's first page.
    engine::GameObject& item(int n) {
        engine::GameObject* content = world().findObjectOfType<quorbel::PlayerSkinManager>()->skinScrollContainer->childOrNull(0);
        EXPECT_NE(content, nullptr);
        return content->child(0).child(static_cast<std::size_t>(n));
    }
    /// Pixels of the square `halfSide` canvas units around the model's place in item `n` that
    /// differ from the item's card: the model's own.
    int modelPixels(const engine::Image& image, int n, float halfSide) {
        engine::GameObject& it = item(n);
        const glm::vec2 size(window_->drawableSize());
        const auto rect = engine::UILayout::screenRect(it, size);
        EXPECT_TRUE(rect.has_value());
        const float unit = engine::UILayout::rootCanvas(it)->scaleFor(size);
        const engine::Color card = it.child(0).getComponent<engine::UIImage>()->color;
        // The model stands 50 canvas units above the item's centre.
        const glm::vec2 centre = rect->center() + glm::vec2(0.0f, 50.0f * unit);
        const int half = static_cast<int>(halfSide * unit);
        int count = 0;
        for (int dy = -half; dy <= half; ++dy) {
            for (int dx = -half; dx <= half; ++dx) {
                const engine::Color c = image.pixel(static_cast<int>(centre.x) + dx, image.height - 1 - (static_cast<int>(centre.y) + dy));
                if (difference(c, card) > 0.08f) ++count;
            }
        }
        return count;
    }
};

TEST_F(MenuRender, TheShopShowsEachSkinsModelInsideItsItem) {
    openShop();
    const engine::Image image = drawFrame();
    ASSERT_EQ(renderer_->stats().glErrors, 0);
    saveArtifact(image, "shop.png");
    // A skin of radius one half at scale 70 is a disc some 70 canvas units across.
    const int normal = modelPixels(image, 1, 60.0f);
    EXPECT_GT(normal, 150) << "no model drawn in its item";
    EXPECT_GT(modelPixels(image, 7, 60.0f), 150);
    // Skin 4 is modelled ten times smaller and shown at ten times the scale.
    const int small = modelPixels(image, 4, 60.0f);
    EXPECT_GT(small, normal / 2);
    EXPECT_LT(small, normal * 2);
}

TEST_F(MenuRender, ANewSkinStandsLargeInTheMiddleWithConfettiAroundIt) {
    openShop();
    auto* shop = world().findObjectOfType<quorbel::PlayerSkinManager>();
    quorbel::GameManager::manager->setScore(1000);
    shop->diamondScore = 1000;
    ASSERT_TRUE(item(1).child(4).getComponent<engine::UIButton>()->click());
    session_->runFrames(1);
    shop->buyItem();
    session_->runFrames(24);
    const engine::Image image = drawFrame();
    ASSERT_EQ(renderer_->stats().glErrors, 0);
    saveArtifact(image, "unlock.png");
    // The model fills a good part of a square as wide as an item around the stage's centre:
    // many times what it fills in its item.
    engine::GameObject* stage = nullptr;
    for (const auto& root : world().roots()) {
        if (stage == nullptr) stage = find(*root, "Stage");
    }
    ASSERT_NE(stage, nullptr);
    const glm::vec2 size(window_->drawableSize());
    const auto rect = engine::UILayout::screenRect(*stage, size);
    ASSERT_TRUE(rect.has_value());
    const float unit = engine::UILayout::rootCanvas(*stage)->scaleFor(size);
    const engine::Color backdrop = find(*stage->parent(), "Backdrop")->getComponent<engine::UIImage>()->color;
    const int half = static_cast<int>(150.0f * unit);
    int model = 0;
    for (int dy = -half; dy <= half; ++dy) {
        for (int dx = -half; dx <= half; ++dx) {
            const glm::ivec2 at = glm::ivec2(rect->center()) + glm::ivec2(dx, dy);
            if (difference(image.pixel(at.x, image.height - 1 - at.y), backdrop) > 0.08f) ++model;
        }
    }
    EXPECT_GT(model, (2 * half) * (2 * half) / 3) << "the new skin is not shown large";
    // Confetti: what changes when the pieces in the air are taken away.
    for (const auto& flake : shop->celebration->confetti) flake->gameObject().setActive(false);
    const engine::Image bare = drawFrame();
    int confetti = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) confetti += difference(image.pixel(x, y), bare.pixel(x, y)) > 0.08f ? 1 : 0;
    }
    EXPECT_GT(confetti, 200) << "no confetti in the air";
}

/// The share of red, green and blue in a colour: what light and shade leave of it.
glm::vec3 chroma(engine::Color c) {
    const glm::vec3 rgb(c);
    const float sum = rgb.x + rgb.y + rgb.z;
    return sum > 1e-3f ? rgb / sum : glm::vec3(1.0f / 3.0f);
}

TEST_F(MenuRender, EachSkinShowsInItsOwnColourAndTheFirstInTheThemes) {
    openShop();
    const engine::Image image = drawFrame();
    ASSERT_EQ(renderer_->stats().glErrors, 0);
    // The first page's skins: skin 0 wears the theme's player colour (the built-in theme's
    // here), the others the colours of the skin colour table.
    const char* colours[] = {"#8EE4AF", "#92601E", "#DF0000", "#FFBF0F", "#AC292E", "#A8ADB4", "#5B84BE", "#7D8774", "#774440"};
    const engine::Color theme = quorbel::Constant::getColor(colours[0]);
    const glm::vec2 size(window_->drawableSize());
    for (int n = 0; n < 9; ++n) {
        engine::GameObject& it = item(n);
        const auto rect = engine::UILayout::screenRect(it, size);
        ASSERT_TRUE(rect.has_value());
        const float unit = engine::UILayout::rootCanvas(it)->scaleFor(size);
        const engine::Color card = it.child(0).getComponent<engine::UIImage>()->color;
        const glm::vec3 own = chroma(quorbel::Constant::getColor(colours[n]));
        const glm::ivec2 centre(rect->center() + glm::vec2(0.0f, 50.0f * unit));
        const int half = static_cast<int>(45.0f * unit);
        int nearOwn = 0;
        int nearTheme = 0;
        for (int dy = -half; dy <= half; ++dy) {
            for (int dx = -half; dx <= half; ++dx) {
                const engine::Color c = image.pixel(centre.x + dx, image.height - 1 - (centre.y + dy));
                if (difference(c, card) <= 0.08f) continue;
                const float toOwn = glm::distance(chroma(c), own);
                const float toTheme = glm::distance(chroma(c), chroma(theme));
                if (toOwn < 0.05f && toOwn <= toTheme) ++nearOwn;
                if (n > 0 && toTheme < 0.05f && toTheme < toOwn) ++nearTheme;
            }
        }
        EXPECT_GT(nearOwn, 150) << "skin " << n << " is not drawn in " << colours[n];
        EXPECT_LT(nearTheme, nearOwn / 4) << "skin " << n << " is drawn in the theme's colour";
    }
}

TEST_F(MenuRender, TheShopDrawsInNoMoreCallsThanARunningLevel) {
    quorbel::SessionSettings s;
    s.network = false;
    startGame(s);
    session_->runFrames(1);
    ASSERT_TRUE(world().loadSceneNow("Level1")) << world().lastSceneError();
    frames(50, true);
    drawFrame();
    const engine::RenderStats level = renderer_->stats();
    ASSERT_EQ(level.glErrors, 0);

    quorbel::GameManager::manager->setScore(5000);
    ASSERT_TRUE(world().loadSceneNow("PlayerSkinScene")) << world().lastSceneError();
    frames(30, false);
    drawFrame();
    const engine::RenderStats shop = renderer_->stats();
    ASSERT_EQ(shop.glErrors, 0);
    // Every skin of the first page is still drawn: the count is not low for want of models.
    EXPECT_GE(shop.meshInstances, 9);
    EXPECT_LE(shop.drawCalls, level.drawCalls) << "the shop draws in " << shop.drawCalls << " calls, a level in "
                                               << level.drawCalls;

    // With the purchase prompt over the grid.
    engine::GameObject& page = world().findObjectOfType<quorbel::PlayerSkinManager>()->skinScrollContainer->child(0).child(0);
    ASSERT_TRUE(page.child(2).child(4).getComponent<engine::UIButton>()->click());
    frames(40, false);
    drawFrame();
    EXPECT_LE(renderer_->stats().drawCalls, level.drawCalls) << "with the prompt: " << renderer_->stats().drawCalls;
}

TEST_F(MenuRender, TheHomeScreensIconButtonsShowTheirPictograms) {
    quorbel::SessionSettings s;
    s.network = false;
    startGame(s);
    session_->runFrames(30);
    const engine::Image image = drawFrame();
    EXPECT_EQ(renderer_->stats().glErrors, 0);
    saveArtifact(image, "home.png");
    const glm::vec2 size(window_->drawableSize());
    for (const char* name : {"ShopButton", "ShareButton", "RateButton", "MoreGamesButton", "PrivacyButton"}) {
        engine::GameObject* button = nullptr;
        for (const auto& root : world().roots()) {
            if (button == nullptr) button = find(*root, name);
        }
        ASSERT_NE(button, nullptr) << name;
        engine::GameObject& icon = button->child(0);
        const auto rect = engine::UILayout::screenRect(icon, size);
        ASSERT_TRUE(rect.has_value());
        const engine::Color back = button->getComponent<engine::UIImage>()->color;
        int ink = 0;
        int all = 0;
        for (int y = static_cast<int>(rect->min.y) + 1; y < static_cast<int>(rect->max.y); ++y) {
            for (int x = static_cast<int>(rect->min.x) + 1; x < static_cast<int>(rect->max.x); ++x) {
                ++all;
                if (difference(image.pixel(x, image.height - 1 - y), back) > 0.05f) ++ink;
            }
        }
        // A pictogram covers part of its square; an unknown name would fill all of it.
        EXPECT_GT(ink, all / 8) << name << ": no icon";
        EXPECT_LT(ink, all * 9 / 10) << name << ": a plain square";
    }
}

}  // namespace
