// The thirteen skin templates load through the real template reader and keep the shape the
// game relies on: a root mesh (skin 0's in the shared "Player" material the theme colours, every
// other skin's in an opaque colour of its own that no theme changes) and a solid collider entry,
// child 0 the trail, child 1 the details, child 2 the flash effect (hidden), one collider for
// every skin (so every skin plays the same game) with every body about one unit across and
// drawn over that collider within one tolerance, and copies that record their trail and show
// their flash through real frames.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <nlohmann/json.hpp>
#include <string>

#include <glm/common.hpp>
#include <glm/vec4.hpp>

#include "GraphicsFixture.hpp"
#include "platform/core/Mesh.hpp"
#include "platform/effects/ParticleEffect.hpp"
#include "platform/effects/TrailRenderer.hpp"
#include "platform/graphics/Material.hpp"
#include "platform/graphics/MeshRenderer.hpp"

namespace {

using engine::GameObject;
using engine::MeshBounds;
using engine::MeshRenderer;
using graphics_test::GraphicsFixture;

constexpr std::size_t skinCount = 13;
/// How far a body's drawn sides may lie from its collider's (ears, a tail, a ring).
constexpr float sideTolerance = 0.27f;
/// How far above the collider's top an antenna or a hat may reach.
constexpr float topTolerance = 0.36f;

/// What a collider entry said; the physics readers are not part of this test.
class StandInCollider : public engine::Cloneable<StandInCollider, engine::Component> {
public:
    StandInCollider() = default;
    StandInCollider(const StandInCollider&) = default;
    /// Half the height of the shape: how far below the origin it touches the road.
    float halfHeight = 0.0f;
    float halfWidth = 0.0f;
    bool sphere = false;
};

/// Strict about the entry's shape, as the physics readers will be.
std::string readSphere(GameObject& o, const nlohmann::json& f) {
    if (f.size() != 2 || !f.contains("radius") || !f["radius"].is_number() || f["radius"].get<float>() <= 0.0f) {
        return "stand-in SphereCollider wants exactly a positive \"radius\"";
    }
    auto& c = o.addComponent<StandInCollider>();
    c.halfHeight = c.halfWidth = f["radius"].get<float>();
    c.sphere = true;
    return {};
}

std::string readBox(GameObject& o, const nlohmann::json& f) {
    const auto& size = f.contains("size") ? f["size"] : nlohmann::json();
    if (f.size() != 2 || !size.is_array() || size.size() != 3 ||
        !std::all_of(size.begin(), size.end(), [](const auto& e) { return e.is_number() && e.template get<float>() > 0.0f; })) {
        return "stand-in BoxCollider wants exactly a \"size\" of three positive numbers";
    }
    auto& c = o.addComponent<StandInCollider>();
    c.halfWidth = std::max(size[0].get<float>(), size[2].get<float>()) / 2.0f;
    c.halfHeight = size[1].get<float>() / 2.0f;
    return {};
}

/// World-space box around every mesh of the tree (the template root sits at the origin).
MeshBounds treeBounds(GameObject& root) {
    MeshBounds out{glm::vec3(1e9f), glm::vec3(-1e9f)};
    root.forEachInTree([&](GameObject& o) {
        auto* r = o.getComponent<MeshRenderer>();
        if (r == nullptr || r->mesh == nullptr) return;
        const MeshBounds b = r->mesh->bounds();
        const glm::mat4 toWorld = o.transform().localToWorld();
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 local((corner & 1) ? b.max.x : b.min.x, (corner & 2) ? b.max.y : b.min.y,
                                  (corner & 4) ? b.max.z : b.min.z);
            const glm::vec3 p(toWorld * glm::vec4(local, 1.0f));
            out.min = glm::min(out.min, p);
            out.max = glm::max(out.max, p);
        }
    });
    return out;
}

float across(const MeshBounds& b) {
    const glm::vec3 e = b.max - b.min;
    return std::max({e.x, e.y, e.z});
}

class SkinPrefabsTest : public GraphicsFixture {
protected:
    SkinPrefabsTest() {
        world.resources().setRoot(std::string(QUORBEL_SOURCE_DIR) + "/assets");
        world.resources().registerComponent("SphereCollider", readSphere);
        world.resources().registerComponent("BoxCollider", readBox);
        load = world.resources().loadAll("Prefabs/PlayerBody");
    }

    GameObject& skin(std::size_t i) { return *load.templates.at(i); }

    engine::TemplateLoad load;
};

TEST_F(SkinPrefabsTest, ThirteenSkinsLoad) {
    ASSERT_TRUE(load.ok()) << load.error;
    EXPECT_EQ(load.templates.size(), skinCount);
    std::set<std::string> names;
    for (GameObject* t : load.templates) names.insert(t->name());
    EXPECT_EQ(names.size(), skinCount) << "every skin has a name of its own";
}

TEST_F(SkinPrefabsTest, EverySkinHasTheChildrenTheGameAddressesByIndex) {
    ASSERT_TRUE(load.ok()) << load.error;
    for (std::size_t i = 0; i < load.templates.size(); ++i) {
        SCOPED_TRACE("skin " + std::to_string(i));
        GameObject& s = skin(i);
        // The shop sets the root's scale outright, so a skin's size must not live there.
        EXPECT_EQ(s.transform().localScale(), glm::vec3(1.0f));
        auto* root = s.getComponent<MeshRenderer>();
        ASSERT_NE(root, nullptr);
        if (i == 0) {
            EXPECT_EQ(root->material(), materials->get("Player").get());
        } else {
            EXPECT_NE(root->material(), materials->get("Player").get()) << "a theme would paint over the skin's own look";
            EXPECT_EQ(root->material()->color().w, 1.0f);
            // Recolouring the theme's material leaves it as it is.
            const engine::Color own = root->material()->color();
            materials->get("Player")->setColor(engine::Color(0.1f, 0.2f, 0.3f, 1.0f));
            EXPECT_EQ(root->material()->color(), own);
        }
        EXPECT_NE(s.getComponent<StandInCollider>(), nullptr);
        ASSERT_GE(s.childCount(), 3u);

        EXPECT_EQ(s.child(0).name(), "Trail");
        auto* trail = s.child(0).getComponent<engine::TrailRenderer>();
        ASSERT_NE(trail, nullptr);
        EXPECT_EQ(trail->material, materials->get("PlayerTrail"));
        EXPECT_NEAR(trail->time, 0.4f, 0.1f);

        EXPECT_EQ(s.child(1).name(), "Details");
        EXPECT_GT(s.child(1).childCount(), 0u);

        EXPECT_EQ(s.child(2).name(), "Flash");
        EXPECT_FALSE(s.child(2).activeSelf());
        auto* flash = s.child(2).getComponent<engine::ParticleEffect>();
        ASSERT_NE(flash, nullptr);
        EXPECT_TRUE(flash->colorOverLifetimeEnabled);
    }
}

TEST_F(SkinPrefabsTest, EverySkinHasSkinZerosColliderAndIsDrawnOverIt) {
    ASSERT_TRUE(load.ok()) << load.error;
    const auto* first = skin(0).getComponent<StandInCollider>();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->sphere);
    const float r = first->halfWidth;
    EXPECT_FLOAT_EQ(r, 0.5f);
    for (std::size_t i = 0; i < load.templates.size(); ++i) {
        SCOPED_TRACE("skin " + std::to_string(i));
        const auto* collider = skin(i).getComponent<StandInCollider>();
        ASSERT_NE(collider, nullptr);
        // One shape for all: a skin bought in the shop changes the look, never the game.
        EXPECT_TRUE(collider->sphere);
        EXPECT_EQ(collider->halfWidth, r);
        const MeshBounds b = treeBounds(skin(i));
        EXPECT_GE(across(b), 0.95f);
        EXPECT_LE(across(b), 1.5f);
        // The origin is the body's centre: it rests on the road where its collider does, and
        // its sides are where the collider's are, give or take what sticks out or tapers.
        EXPECT_NEAR(b.min.y, -r, 0.03f);
        EXPECT_GE(b.max.y, r - 0.03f);
        EXPECT_LE(b.max.y, r + topTolerance);
        for (float side : {-b.min.x, b.max.x, -b.min.z, b.max.z}) EXPECT_NEAR(side, r, sideTolerance);
        const float width = skin(i).child(0).getComponent<engine::TrailRenderer>()->width;
        EXPECT_NEAR(width, 0.4f, 0.1f);
    }
}

TEST_F(SkinPrefabsTest, ACopyRecordsItsTrailAndShowsItsFlash) {
    ASSERT_TRUE(load.ok()) << load.error;
    GameObject& body = world.instantiate(skin(0), {0, 0.5f, 0}, glm::quat(1, 0, 0, 0));
    auto* trail = body.child(0).getComponent<engine::TrailRenderer>();
    auto* flash = body.child(2).getComponent<engine::ParticleEffect>();
    EXPECT_EQ(body.getComponent<MeshRenderer>()->material(), materials->get("Player").get());
    for (int i = 0; i < 10; ++i) {
        body.transform().translate({0, 0, 0.25f});
        frames(1);
    }
    ASSERT_FALSE(trail->points().empty());
    EXPECT_FLOAT_EQ(trail->points().back().position.z, 2.5f);
    EXPECT_FLOAT_EQ(trail->points().back().position.y, 0.25f);
    EXPECT_TRUE(flash->particles().empty());
    body.child(2).setActive(true);
    frames(5);
    EXPECT_FALSE(flash->particles().empty());
}

}  // namespace
