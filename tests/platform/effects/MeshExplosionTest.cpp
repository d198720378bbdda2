// A part answering "Explode" through the real frame loop, destroyed in the same frame as the
// game does: one new root of fragments holding the part's triangles where they were, flying
// apart and falling, fading out and gone by 1.6 s; no growth over many explosions; a paused
// game freezes them; nothing happens without a mesh; the game's own random draws stay as they
// were; nested shatterable objects explode once each.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>

#include "EffectsFixture.hpp"
#include "platform/core/Behaviour.hpp"
#include "platform/core/Mesh.hpp"
#include "platform/effects/ExplosionFragments.hpp"
#include "platform/effects/MeshExplosion.hpp"
#include "platform/graphics/Material.hpp"
#include "platform/graphics/MaterialLibrary.hpp"
#include "platform/graphics/MeshRenderer.hpp"
#include "platform/graphics/Primitives.hpp"

namespace {

using effects_test::EffectsFixture;
using effects_test::frameSeconds;
using effects_test::objectCount;
using effects_test::Triangle;
using engine::ExplosionFragments;
using engine::GameObject;
using engine::MeshExplosion;
using engine::MeshRenderer;

/// Does what the game does when the flashed player touches an obstacle: in its update, tells
/// the part to explode and destroys it.
class Detonator : public engine::Behaviour {
public:
    void update() override {
        if (!armed) return;
        armed = false;
        // Every part hears first, then all are destroyed (at the end of this frame).
        for (GameObject* part : parts) part->broadcastMessage("Explode");
        for (GameObject* part : parts) world().destroy(*part);
    }
    std::vector<GameObject*> parts;  // set and used within one frame
    bool armed = false;
};

class MeshExplosionTest : public EffectsFixture {
protected:
    /// A red cube part, placed, turned and stretched like an obstacle post.
    GameObject& makePart(std::shared_ptr<const engine::Mesh> mesh = engine::Primitives::cube()) {
        GameObject& part = world.createObject("Post");
        part.transform().setPosition(centre);
        part.transform().setEulerAngles({0, 30, 10});
        part.transform().setLocalScale({0.5f, 2.0f, 0.5f});
        part.addComponent<MeshRenderer>(std::move(mesh), shared);
        part.addComponent<MeshExplosion>();
        return part;
    }

    /// Explodes and destroys `parts` inside the next frame; the roots the explosions made.
    std::vector<ExplosionFragments*> detonate(std::vector<GameObject*> parts) {
        detonator.parts = std::move(parts);
        detonator.armed = true;
        const auto before = world.findObjectsOfType<ExplosionFragments>();
        frames(1);
        std::vector<ExplosionFragments*> made;
        for (auto* f : world.findObjectsOfType<ExplosionFragments>()) {
            if (std::find(before.begin(), before.end(), f) == before.end()) made.push_back(f);
        }
        return made;
    }

    ExplosionFragments& detonateOne(GameObject& part) {
        auto made = detonate({&part});
        EXPECT_EQ(made.size(), 1u);
        return *made.at(0);
    }

    static float alphaOf(GameObject& fragment) { return fragment.getComponent<MeshRenderer>()->material()->color().w; }

    const glm::vec3 centre{3, 1, -2};
    std::shared_ptr<engine::Material> shared = materials->get("Obstacle");
    Detonator& detonator = world.createObject("Detonator").addComponent<Detonator>();
};

/// World position of every fragment of `flight`.
std::vector<glm::vec3> positionsOf(const ExplosionFragments& flight) {
    std::vector<glm::vec3> out;
    for (const auto& f : flight.fragments()) out.push_back(f.object->transform().position());
    return out;
}

TEST_F(MeshExplosionTest, OneNewRootOfFragmentsHoldingThePartsTrianglesInTheWorld) {
    shared->setColor({1, 0, 0, 1});
    GameObject& part = makePart();
    const auto expected = effects_test::worldTriangles(*engine::Primitives::cube(), part.transform().localToWorld());
    const int before = objectCount(world);

    ExplosionFragments& flight = detonateOne(part);
    GameObject& root = flight.gameObject();
    EXPECT_EQ(root.parent(), nullptr);
    EXPECT_EQ(world.find("Post"), nullptr);
    // The part went, the root and its fragments came.
    EXPECT_EQ(objectCount(world), before - 1 + 1 + static_cast<int>(root.childCount()));
    // A cube's 12 triangles under a cap of 24: one fragment each.
    ASSERT_EQ(root.childCount(), 12u);
    ASSERT_EQ(flight.fragments().size(), 12u);

    std::vector<Triangle> surface;
    for (std::size_t i = 0; i < root.childCount(); ++i) {
        GameObject& fragment = root.child(i);
        auto* r = fragment.getComponent<MeshRenderer>();
        ASSERT_NE(r, nullptr);
        ASSERT_NE(r->mesh, nullptr);
        EXPECT_NE(r->material(), shared.get()) << "each fragment fades its own copy";
        EXPECT_EQ(r->material()->color(), engine::Color(1, 0, 0, 1));
        // The root starts next frame, so the pieces are still where the part was; each one's
        // surface triangle comes first in its mesh.
        const auto one = effects_test::worldTriangles(*r->mesh, fragment.transform().localToWorld(), 0, 1);
        surface.insert(surface.end(), one.begin(), one.end());
    }
    EXPECT_TRUE(effects_test::sameTriangles(surface, expected));

    frames(100);
    EXPECT_EQ(shared->color(), engine::Color(1, 0, 0, 1)) << "the shared material must not fade";
}

TEST_F(MeshExplosionTest, FragmentsFlyApartFromTheCentreSpinAndFall) {
    ExplosionFragments& flight = detonateOne(makePart());
    std::vector<std::vector<glm::vec3>> track{positionsOf(flight)};
    std::vector<glm::quat> firstTurn;
    for (const auto& f : flight.fragments()) firstTurn.push_back(f.object->transform().rotation());
    for (int i = 0; i < 20; ++i) {
        frames(1);
        track.push_back(positionsOf(flight));
    }
    for (std::size_t f = 0; f < flight.fragments().size(); ++f) {
        for (int i = 1; i <= 12; ++i) {
            EXPECT_GT(glm::distance(track[i][f], centre), glm::distance(track[i - 1][f], centre))
                << "fragment " << f << " frame " << i;
        }
        // Falling under gravity: the height's second difference over 10-frame steps.
        const float dt = 10 * frameSeconds;
        EXPECT_NEAR(track[0][f].y - 2 * track[10][f].y + track[20][f].y, -9.81f * dt * dt, 1e-3f);
        const glm::quat now = flight.fragments()[f].object->transform().rotation();
        EXPECT_LT(std::abs(glm::dot(now, firstTurn[f])), 0.9999f) << "fragment " << f << " does not spin";
    }
}

TEST_F(MeshExplosionTest, AlphaFallsToZeroAndEverythingIsGoneBy1_6Seconds) {
    const int baseline = objectCount(world);
    ExplosionFragments& flight = detonateOne(makePart());
    engine::Ref<GameObject> root = &flight.gameObject();
    // The fragments' own materials, held so their last alpha can be read once they are gone.
    std::vector<std::shared_ptr<engine::Material>> fading;
    for (const auto& f : flight.fragments()) fading.push_back(f.object->getComponent<MeshRenderer>()->sharedMaterial());
    std::vector<float> last(fading.size(), 1.0f);
    int frame = 0;
    for (; root && frame < 200; ++frame) {
        frames(1);
        for (std::size_t i = 0; i < fading.size(); ++i) {
            const float a = fading[i]->color().w;
            EXPECT_LE(a, last[i]) << "frame " << frame;
            last[i] = a;
        }
        if (frame == 5) {
            EXPECT_GT(last[0], 0.95f);
        }
        if (frame == 80) {
            EXPECT_GT(last[0], 0.0f) << "faded before its time";
        }
    }
    for (float a : last) EXPECT_EQ(a, 0.0f);
    // Gone within 1.6 s of the explosion (96 frames), and not before 1.4 s.
    EXPECT_GE(frame, 84);
    EXPECT_LE(frame, 96);
    EXPECT_EQ(objectCount(world), baseline);
}

TEST_F(MeshExplosionTest, DestroyingTheWholeGroupInTheSameFrameLeavesTheFragmentsFlying) {
    GameObject& group = world.createObject("Gate");
    GameObject& post = makePart();
    post.setParent(&group);
    const int baseline = objectCount(world) - 2;
    ExplosionFragments& flight = detonateOne(group);
    engine::Ref<GameObject> root = &flight.gameObject();
    EXPECT_EQ(world.find("Gate"), nullptr);
    EXPECT_EQ(root->childCount(), 12u);
    frames(60);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->childCount(), 12u);
    EXPECT_GT(alphaOf(root->child(0)), 0.0f);
    frames(36);
    EXPECT_FALSE(root);
    EXPECT_EQ(objectCount(world), baseline);
}

TEST_F(MeshExplosionTest, HundredExplosionsInARowLeaveNothingBehind) {
    const int baseline = objectCount(world);
    int peak = 0;
    for (int i = 0; i < 100; ++i) {
        detonateOne(makePart());
        for (int f = 0; f < 5; ++f) {
            frames(1);
            peak = std::max(peak, objectCount(world));
        }
    }
    // One every 6 frames living 90 frames: at most 15 at once, a root and 12 fragments each.
    EXPECT_LE(peak, baseline + 15 * 13);
    frames(100);
    EXPECT_EQ(objectCount(world), baseline);
    EXPECT_TRUE(world.findObjectsOfType<ExplosionFragments>().empty());
}

TEST_F(MeshExplosionTest, TimeScaleZeroFreezesTheFragments) {
    engine::Ref<GameObject> root = &detonateOne(makePart()).gameObject();
    frames(10);
    world.time().setTimeScale(0.0f);
    frames(1);  // the scale applies from the next frame on
    const auto held = positionsOf(*root->getComponent<ExplosionFragments>());
    const float alpha = alphaOf(root->child(0));
    frames(300);
    ASSERT_TRUE(root);
    EXPECT_EQ(positionsOf(*root->getComponent<ExplosionFragments>()), held);
    EXPECT_EQ(alphaOf(root->child(0)), alpha);
    world.time().setTimeScale(1.0f);
    frames(85);
    EXPECT_FALSE(root);
}

TEST_F(MeshExplosionTest, APartWithNothingToShatterMakesNoExplosion) {
    auto emptyMesh = std::make_shared<engine::Mesh>();
    const std::vector<std::pair<std::string, std::function<void(GameObject&)>>> cases{
        {"no renderer", [](GameObject&) {}},
        {"no mesh", [&](GameObject& o) { o.addComponent<MeshRenderer>(nullptr, shared); }},
        {"empty mesh", [&](GameObject& o) { o.addComponent<MeshRenderer>(emptyMesh, shared); }},
        {"no material", [&](GameObject& o) { o.addComponent<MeshRenderer>(emptyMesh, nullptr); }},
    };
    const int baseline = objectCount(world);
    for (const auto& [name, give] : cases) {
        GameObject& part = world.createObject("Bare");
        give(part);
        part.addComponent<MeshExplosion>();
        EXPECT_TRUE(detonate({&part}).empty()) << name;
        EXPECT_EQ(objectCount(world), baseline) << name;
    }
}

TEST_F(MeshExplosionTest, APartWithoutAMaterialShattersInPlainWhite) {
    GameObject& part = world.createObject("Plain");
    part.addComponent<MeshRenderer>(engine::Primitives::cube(), nullptr);
    part.addComponent<MeshExplosion>();
    ExplosionFragments& flight = detonateOne(part);
    ASSERT_FALSE(flight.fragments().empty());
    EXPECT_EQ(alphaOf(*flight.fragments()[0].object), 1.0f);
}

TEST_F(MeshExplosionTest, NestedShatterableObjectsExplodeOnceEach) {
    GameObject& outer = makePart();
    GameObject& inner = world.createObject("Knob", &outer);
    inner.addComponent<MeshRenderer>(engine::Primitives::sphere(), shared);
    inner.addComponent<MeshExplosion>();
    // The game sends to each shatterable part and its descendants: the inner one hears twice.
    auto made = detonate({&outer, &inner});
    ASSERT_EQ(made.size(), 2u);
    std::vector<std::size_t> counts{made[0]->fragments().size(), made[1]->fragments().size()};
    std::sort(counts.begin(), counts.end());
    EXPECT_EQ(counts, (std::vector<std::size_t>{12, 24}));
}

/// Fragment launch velocities of one explosion in a fresh world with `seed`, and the world's
/// next random draw after it.
std::pair<std::vector<glm::vec3>, int> run(std::uint64_t seed, bool explode = true) {
    engine::World world({.seed = seed});
    world.log().setSink({});
    auto& detonator = world.createObject("Detonator").addComponent<Detonator>();
    GameObject& part = world.createObject("Post");
    part.addComponent<MeshRenderer>(engine::Primitives::sphere(), std::make_shared<engine::Material>());
    part.addComponent<MeshExplosion>();
    if (explode) detonator.parts = {&part};
    detonator.armed = true;
    world.runFrame(frameSeconds);
    std::vector<glm::vec3> velocities;
    if (auto* flight = world.findObjectOfType<ExplosionFragments>()) {
        for (const auto& f : flight->fragments()) velocities.push_back(f.velocity);
    }
    return {velocities, world.random().range(0, 1 << 30)};
}

TEST(MeshExplosionSeed, SameGameSameExplosionAndTheGamesDrawsUntouched) {
    const auto [a, drawA] = run(7);
    const auto [b, drawB] = run(7);
    ASSERT_EQ(a.size(), 24u);
    EXPECT_EQ(a, b);
    EXPECT_EQ(drawA, drawB);
    EXPECT_EQ(drawA, run(7, false).second);
}

}  // namespace
