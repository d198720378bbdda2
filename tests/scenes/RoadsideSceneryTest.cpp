// The scenery beside the road: pieces along every shipped level, none touching any part of
// the road or taking part in play, painted from the theme, and a run plays to the same
// position on every frame with it as without it.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "platform/core/Mesh.hpp"
#include "platform/graphics/Camera.hpp"
#include "platform/graphics/Material.hpp"
#include "platform/graphics/MaterialLibrary.hpp"
#include "platform/graphics/MeshRenderer.hpp"
#include "platform/path/BezierPathComponent.hpp"
#include "platform/physics/Collider.hpp"
#include "scenes/LevelFile.hpp"
#include "scenes/RoadsideScenery.hpp"
#include "support/LevelFixture.hpp"
#include "support/TempDir.hpp"

namespace {

class RoadsideSceneryTest : public test_support::LevelFixture {
protected:
    std::vector<engine::GameObject*> pieces() {
        std::vector<engine::GameObject*> found;
        engine::GameObject* root = world().find("Scenery");
        if (root == nullptr) return found;
        for (std::size_t i = 0; i < root->childCount(); ++i) found.push_back(&root->child(i));
        return found;
    }
    /// Where the body is on each of `count` frames held from the start of shipped level
    /// `number`, in a fresh game; with `scenery` false the scenery never starts.
    std::vector<glm::vec3> heldRun(int number, int count, bool scenery) {
        test_support::TempDir data("scenery-run");
        settings.dataDir = data.path();
        loadShippedLevel(number);
        if (!scenery) world().find("Scenery")->setActive(false);
        std::vector<glm::vec3> where;
        for (int i = 0; i < count; ++i) {
            frames(1, true);
            where.push_back(body().transform().position());
        }
        stopGame();
        return where;
    }
};

TEST_F(RoadsideSceneryTest, StandsBesideEveryShippedLevelClearOfTheRoadAndOutOfPlay) {
    const std::filesystem::path assets = QUORBEL_SOURCE_DIR "/assets";
    const int count = quorbel::GameScenes::shippedLevelCount(assets);
    ASSERT_GT(count, 0);
    for (int number = 0; number < count; number += std::max(1, count / 6)) {
        quorbel::LevelData data;
        std::string error;
        ASSERT_TRUE(quorbel::LevelFile::load(quorbel::GameScenes::levelFile(assets, number), data, error)) << error;
        loadShippedLevel(number);
        frames(1, false);
        const engine::VertexPath& path = level().pathCreator->path();
        const std::vector<engine::GameObject*> found = pieces();
        // Both sides, about one a spacing, less what the bends leave no room for.
        EXPECT_GT(static_cast<float>(found.size()), path.length() / quorbel::RoadsideScenery::spacing * 0.6f)
            << "Level" << number;
        for (engine::GameObject* piece : found) {
            auto* renderer = piece->getComponent<engine::MeshRenderer>();
            ASSERT_NE(renderer, nullptr);
            EXPECT_TRUE(renderer->detail);
            EXPECT_FALSE(renderer->castShadows);
            EXPECT_EQ(piece->getComponentInChildren<engine::Collider>(true), nullptr) << "a piece collides";
            EXPECT_EQ(piece->tag(), "Untagged");
            // Its world box, against every vertex of the road: beside the deck or well under it.
            const glm::mat4 model = piece->transform().localToWorld();
            const engine::MeshBounds bounds = renderer->mesh->bounds();
            const glm::vec3 size = glm::abs(glm::mat3(model) * (bounds.max - bounds.min));
            const glm::vec3 centre(model * glm::vec4(0.5f * (bounds.max + bounds.min), 1.0f));
            for (std::size_t v = 0; v < path.vertexCount(); ++v) {
                const glm::vec3 p = path.point(v);
                const float across = glm::length(glm::vec2(centre.x - p.x, centre.z - p.z)) -
                                     0.5f * glm::length(glm::vec2(size.x, size.z));
                if (across >= 0.5f * data.roadWidth) continue;
                ASSERT_LT(centre.y + 0.5f * size.y, p.y - data.roadThickness)
                    << "Level" << number << ": a piece reaches the road at vertex " << v;
            }
        }
    }
}

TEST_F(RoadsideSceneryTest, StandsClearOfTheOpeningViewWithItsFeetInTheHaze) {
    const std::filesystem::path assets = QUORBEL_SOURCE_DIR "/assets";
    const int count = quorbel::GameScenes::shippedLevelCount(assets);
    for (int number : {0, 1, 2, count / 4, count / 2, count - 1}) {
        loadShippedLevel(number);
        frames(1, false);
        const engine::VertexPath& path = level().pathCreator->path();
        const engine::Camera* camera = engine::Camera::main(world());
        ASSERT_NE(camera, nullptr);
        ASSERT_GT(camera->hazeBelow, 0.0f) << "Level" << number << ": no haze to stand in";
        const glm::vec3 eye = camera->transform().position();
        // The eye rides this high over the deck wherever the body is.
        const float eyeOverDeck = eye.y - path.point(0).y;
        float nearest = 1e9f;
        for (engine::GameObject* piece : pieces()) {
            auto* renderer = piece->getComponent<engine::MeshRenderer>();
            const glm::mat4 model = piece->transform().localToWorld();
            const engine::MeshBounds bounds = renderer->mesh->bounds();
            const glm::vec3 size = glm::abs(glm::mat3(model) * (bounds.max - bounds.min));
            const glm::vec3 centre(model * glm::vec4(0.5f * (bounds.max + bounds.min), 1.0f));
            // Near the waiting camera a piece fills a corner of a wide window, large and
            // leaning, with nothing around it to stand on.
            const float away = glm::length(glm::vec2(centre.x - eye.x, centre.z - eye.z)) -
                               0.5f * glm::length(glm::vec2(size.x, size.z));
            nearest = std::min(nearest, away);
            // A tall piece's foot lies in the whole haze of an eye over the road beside it: it
            // melts away instead of ending in the air.
            if (size.y < 10.0f) continue;
            float deck = -1e9f;
            float closest = 1e9f;
            for (std::size_t v = 0; v < path.vertexCount(); ++v) {
                const float d = glm::length(glm::vec2(centre.x - path.point(v).x, centre.z - path.point(v).z));
                if (d < closest) closest = d, deck = path.point(v).y;
            }
            EXPECT_GT(deck + eyeOverDeck - (centre.y - 0.5f * size.y), camera->hazeBelow + engine::Camera::hazeDepth)
                << "Level" << number << ": a column's foot shows";
        }
        EXPECT_GT(nearest, 18.0f) << "Level" << number << ": a piece " << nearest << " m from the opening camera";
    }
}

TEST_F(RoadsideSceneryTest, IsPaintedFromTheThemeTheLevelShows) {
    loadShippedLevel(3);
    frames(1, false);
    auto* library = world().service<engine::MaterialLibrary>();
    const engine::Color road = library->get("Road")->color();
    const engine::Color background = engine::Camera::main(world())->backgroundColor;
    ASSERT_NE(glm::vec3(road), glm::vec3(1.0f)) << "no theme painted";
    std::set<const engine::Material*> used;
    for (engine::GameObject* piece : pieces()) used.insert(piece->getComponent<engine::MeshRenderer>()->material());
    ASSERT_FALSE(used.empty());
    for (const engine::Material* m : used) {
        const glm::vec3 c(m->color());
        const bool main = glm::all(glm::lessThan(glm::abs(c - glm::vec3(quorbel::RoadsideScenery::mainColor(road, background))), glm::vec3(1e-5f)));
        const bool light = glm::all(glm::lessThan(glm::abs(c - glm::vec3(quorbel::RoadsideScenery::lightColor(road, background))), glm::vec3(1e-5f)));
        EXPECT_TRUE(main || light) << "a piece keeps a colour the theme did not give it";
        // Of the world, not of the play: neither the road's colour nor the background's.
        EXPECT_GT(glm::length(c - glm::vec3(road)), 0.02f);
        EXPECT_GT(glm::length(c - glm::vec3(background)), 0.02f);
    }
}

TEST_F(RoadsideSceneryTest, AHeldRunPassesThroughTheSamePlacesWithOrWithoutIt) {
    for (int number : {2, 9}) {
        const std::vector<glm::vec3> with = heldRun(number, 900, true);
        const std::vector<glm::vec3> without = heldRun(number, 900, false);
        ASSERT_EQ(with.size(), without.size());
        for (std::size_t i = 0; i < with.size(); ++i) {
            ASSERT_EQ(with[i], without[i]) << "Level" << number << " frame " << i;
        }
    }
}

}  // namespace
