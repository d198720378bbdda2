// The renderer on real scenes of the game: the launcher, a level while it runs, a shattered
// body and the end of a run, read back pixel by pixel.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/graphics/Material.hpp"
#include "platform/graphics/MeshRenderer.hpp"
#include "platform/graphics/Primitives.hpp"
#include "platform/path/BezierPathComponent.hpp"
#include "platform/ui/UIImage.hpp"
#include "platform/ui/UILayout.hpp"
#include "platform/ui/UIText.hpp"
#include "platform/render/RenderFixture.hpp"

namespace {

using test_support::RenderFixture;

class Renderer : public RenderFixture {};

TEST_F(Renderer, LauncherSceneRendersWithoutErrors) {
    quorbel::SessionSettings s;
    s.network = false;
    startGame(s);
    const engine::Image image = drawFrame();
    EXPECT_EQ(renderer_->stats().glErrors, 0);
    EXPECT_EQ(image.width, window_->drawableSize().x);
    EXPECT_EQ(image.height, window_->drawableSize().y);
    saveArtifact(image, "launcher.png");
}

TEST_F(Renderer, AnEmptyCornerOfALevelShowsTheSkyOfTheCameraBackground) {
    loadShippedLevel(0);
    frames(20, false);
    const engine::Image image = drawFrame();
    ASSERT_EQ(renderer_->stats().glErrors, 0);
    const engine::Color background = engine::Camera::main(world())->backgroundColor;
    // Toward the horizon the sky is the background in a light haze: each channel the same
    // share of the way from the background to white, and no more than a third of it.
    const engine::Color corner = image.pixel(image.width - 3, 2);
    EXPECT_EQ(corner.w, 1.0f);
    float share = -1.0f;
    for (int c = 0; c < 3; ++c) {
        if (1.0f - background[c] > 0.2f) share = (corner[c] - background[c]) / (1.0f - background[c]);
    }
    ASSERT_GE(share, 0.0f);
    EXPECT_GT(share, 0.02f) << "no haze";
    EXPECT_LT(share, 0.34f);
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(corner[c], background[c] + share * (1.0f - background[c]), 3.0f / 255.0f) << "channel " << c;
    }
}

/// Luminance-like brightness of a pixel.
float brightness(engine::Color c) { return 0.2126f * c.x + 0.7152f * c.y + 0.0722f * c.z; }

TEST_F(Renderer, ObstaclesWearStripesAndTheBodyAShadowTheRoadNeither) {
    loadLevel(straightLevel());
    // A plain slab in the obstacles' material, square to the camera, well ahead of the body.
    engine::GameObject& slab = world().createObject("Slab");
    auto& renderer = slab.addComponent<engine::MeshRenderer>(engine::Primitives::cube(), level().Obstacle);
    renderer.castShadows = false;
    frames(20, false);
    slab.transform().setPosition(body().transform().position() + glm::vec3(0.0f, 1.5f, 12.0f));
    slab.transform().setLocalScale({3.0f, 3.0f, 0.2f});
    const engine::Image image = drawFrame();
    const glm::ivec2 at = project(slab.transform().position());
    // Across the slab's face: two shades, a seventh apart.
    float low = 1.0f;
    float high = 0.0f;
    for (int dx = -12; dx <= 12; ++dx) {
        const float b = brightness(image.pixel(at.x + dx, at.y));
        low = std::min(low, b);
        high = std::max(high, b);
    }
    EXPECT_GT(high, low * 1.12f) << "no stripes on the obstacle";
    // The road beside the body: one shade; under it, darker.
    const glm::vec3 foot = body().transform().position() - glm::vec3(0.0f, 0.45f, 0.0f);
    const glm::ivec2 under = project(foot + glm::vec3(0.0f, 0.0f, -0.45f));
    const glm::ivec2 beside = project(foot + glm::vec3(1.6f, 0.0f, -0.45f));
    const float shaded = brightness(image.pixel(under.x, under.y));
    const float open = brightness(image.pixel(beside.x, beside.y));
    EXPECT_LT(shaded, open * 0.9f) << "no shadow under the body";
}

TEST_F(Renderer, TheRoadCentreAheadOfTheBodyShowsTheRoadColour) {
    loadLevel(straightLevel());
    frames(20, false);  // past the screen's fade-in
    const engine::VertexPath& path = level().pathCreator->path();
    const glm::vec3 ahead = path.pointAtDistance(body().distanceTravelled + 14.0f, engine::EndOfPathInstruction::Stop);
    const glm::ivec2 at = project(ahead);
    const engine::Image image = drawFrame();
    ASSERT_GT(at.y, image.height / 5);
    ASSERT_LT(at.y, image.height * 4 / 5);
    const engine::Color road = level().road->color();
    const engine::Color seen = image.pixel(at.x, at.y);
    // Lit from above at about full strength, with a little fog: close to the colour itself.
    EXPECT_LT(difference(seen, road), 0.12f) << "seen " << seen.x << "," << seen.y << "," << seen.z;
    EXPECT_GT(difference(seen, engine::Camera::main(world())->backgroundColor), 0.2f);
}

TEST_F(Renderer, LevelLabelTextStandsOutOfItsBadge) {
    loadShippedLevel(0);
    frames(20, false);  // past the screen's fade-in
    const engine::Image image = drawFrame();
    const engine::UIText& label = *level().currentLevelText;
    const engine::Color badge = level().allImage.front()->color;
    ASSERT_GT(difference(label.color, badge), 0.1f) << "the theme gives the label its badge's colour";
    const auto rect = engine::UILayout::screenRect(label.gameObject(), glm::vec2(window_->drawableSize()));
    ASSERT_TRUE(rect.has_value());
    int ink = 0;
    int plain = 0;
    for (int y = static_cast<int>(rect->min.y); y < static_cast<int>(rect->max.y); ++y) {
        for (int x = static_cast<int>(rect->min.x); x < static_cast<int>(rect->max.x); ++x) {
            const engine::Color c = image.pixel(x, image.height - 1 - y);
            if (difference(c, badge) < 0.03f) ++plain;
            if (difference(c, label.color) < 0.12f) ++ink;
        }
    }
    EXPECT_GT(ink, 30) << "no text pixels in the label";
    EXPECT_GT(plain, 200) << "no badge around the label";
}

TEST_F(Renderer, AShatteredBodyDrawsItsPiecesInstancedWithoutErrors) {
    loadShippedLevel(0);
    frames(30, true);
    body().explode();
    frames(2, false);
    ASSERT_GE(level().expoldObjects->childCount(), 64u);
    const engine::Image image = drawFrame();
    const engine::RenderStats& stats = renderer_->stats();
    EXPECT_EQ(stats.glErrors, 0);
    EXPECT_GE(stats.meshInstances, 64);
    // The 64 pieces share a mesh and a material: they must not cost 64 draws.
    EXPECT_LT(stats.drawCalls, stats.meshInstances - 40);
    saveArtifact(image, "shattered.png");
}

TEST_F(Renderer, ARunningLevelDrawsTheBodysTrail) {
    loadShippedLevel(0);
    frames(100, true);
    ASSERT_TRUE(level().isGameStart);
    const engine::Image running = drawFrame();
    EXPECT_EQ(renderer_->stats().glErrors, 0);
    EXPECT_GE(renderer_->stats().trails, 1);
    saveArtifact(running, "level-running.png");
}

TEST_F(Renderer, TheFinishAndRewardPanelRenders) {
    // No obstacles: holding all the way reaches the finish.
    loadShippedLevel(0, [](quorbel::GameManager& gm) { gm.obstacleTotalNumber = 0; });
    world().input().setPointerHeld(true);
    ASSERT_TRUE(runUntil([&] { return body().isGameOver; }, 60 * 40)) << "the finish was never touched";
    frames(90, false);
    ASSERT_TRUE(level().diamondMenu->activeInHierarchy());
    const engine::Image finish = drawFrame();
    EXPECT_EQ(renderer_->stats().glErrors, 0);
    EXPECT_GT(renderer_->stats().uiQuads, 20);
    saveArtifact(finish, "finish.png");
}

// The pause menu is drawn over every other level menu: its shade darkens the continue offer.
TEST_F(Renderer, ThePauseMenuIsDrawnOverTheContinueOffer) {
    loadShippedLevel(0, [](quorbel::GameManager& gm) { gm.obstacleTotalNumber = 0; });
    ASSERT_TRUE(runUntil([&] { return ads().isRewardedVideoAvailable(game().AndroidVideoID); }, 120));
    body().explode();
    level().gameOver(1.5f);
    ASSERT_TRUE(runUntil([&] { return level().cotinueMenu->activeSelf(); }, 61));
    const engine::GameObject& offer = *level().cotinueMenu->findChild("Offer");
    const auto rect = engine::UILayout::screenRect(offer, glm::vec2(window_->drawableSize()));
    ASSERT_TRUE(rect.has_value());
    // The right end of the offer, beside the pause menu's buttons.
    const int x = static_cast<int>(rect->min.x + rect->size().x * 0.95f);
    const int y = static_cast<int>(rect->center().y);
    const auto brightness = [&](const engine::Image& image) {
        const engine::Color c = image.pixel(x, image.height - 1 - y);
        return c.x + c.y + c.z;
    };
    const float offered = brightness(drawFrame());
    level().showPauseMenu();
    const engine::Image paused = drawFrame();
    EXPECT_EQ(renderer_->stats().glErrors, 0);
    EXPECT_LT(brightness(paused), offered * 0.7f) << "the offer is drawn over the pause menu's shade";
    saveArtifact(paused, "pause-over-continue.png");
}

TEST_F(Renderer, ObjectsWhollyOutOfViewCostNoDrawAndOnesAcrossTheEdgeStillShow) {
    loadLevel(straightLevel());
    frames(20, false);
    drawStill();
    const int before = renderer_->stats().meshInstances;
    const engine::Transform& eye = engine::Camera::main(world())->transform();
    const auto cube = [this](const char* name, glm::vec3 at) {
        engine::GameObject& o = world().createObject(name);
        o.addComponent<engine::MeshRenderer>(engine::Primitives::cube(), std::make_shared<engine::Material>("Marker"));
        o.getComponent<engine::MeshRenderer>()->material()->setColor({1.0f, 0.0f, 1.0f, 1.0f});
        o.transform().setPosition(at);
        o.transform().setLocalScale(glm::vec3(2.0f));
        return &o;
    };
    cube("Behind", eye.position() - eye.forward() * 6.0f);
    cube("FarAside", eye.position() + eye.forward() * 20.0f + eye.right() * 300.0f);
    const engine::Image without = drawStill();
    EXPECT_EQ(renderer_->stats().meshInstances, before) << "objects nobody can see are drawn";
    // Ahead and to the left until its centre sits on the picture's left edge: half of it shows.
    glm::vec3 edge = eye.position() + eye.forward() * 15.0f;
    while (project(edge).x > 0) edge -= eye.right() * 0.05f;
    cube("OnTheEdge", edge);
    const engine::Image with = drawStill();
    EXPECT_EQ(renderer_->stats().meshInstances, before + 1);
    const int row = project(edge).y;
    ASSERT_GT(row, 0);
    ASSERT_LT(row, with.height);
    EXPECT_GT(difference(with.pixel(2, row), without.pixel(2, row)), 0.2f) << "the half in view is not drawn";
    EXPECT_EQ(renderer_->stats().glErrors, 0);
}

TEST_F(Renderer, MeshesOfAnUnloadedSceneAreReleased) {
    loadShippedLevel(0);
    frames(2, false);
    drawFrame();
    EXPECT_GT(renderer_->stats().cachedMeshes, 2);
    world().scenes().add("Nothing", [](engine::World&, std::string_view) { return engine::SceneResult{}; });
    const int cached = renderer_->stats().cachedMeshes;
    ASSERT_TRUE(world().loadSceneNow("Nothing"));
    drawFrame();
    // The road's mesh died with its scene and goes at once; the shared primitives live on in
    // their cache and go once they have not been drawn for a while.
    EXPECT_LT(renderer_->stats().cachedMeshes, cached);
    for (int i = 0; i < 125; ++i) drawFrame();
    EXPECT_EQ(renderer_->stats().cachedMeshes, 0);
    EXPECT_EQ(renderer_->stats().glErrors, 0);
}

}  // namespace
