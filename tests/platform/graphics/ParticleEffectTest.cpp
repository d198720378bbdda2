// The particle effect simulates in update(): emission at its rate, ageing, movement at the
// start speed, death at the lifetime, the cap, clearing when hidden, colour over lifetime, and
// the same particles for the same seed.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

#include "GraphicsFixture.hpp"
#include "platform/effects/ParticleEffect.hpp"

namespace {

using engine::Color;
using engine::ParticleEffect;
using graphics_test::frameSeconds;
using graphics_test::GraphicsFixture;

// Builds a small emitter in the fixture's headless world and steps it with `frames()`, so particle
// counts, ages and positions can be worked out from whole frames. The world owns the effect and
// the fixture only holds a reference to it. `origin` sits away from zero so that a particle placed
// without the emitter's position would show up. Tests that change a setting do so before the first
// frame, so every particle is born under it.
class ParticleEffectTest : public GraphicsFixture {
protected:
    ParticleEffectTest() {
        effect.transform().setPosition(origin);
        effect.emissionRate = 120.0f;  // two a frame
        effect.lifetime = 0.25f;
        effect.startSpeed = 3.0f;
    }

    const glm::vec3 origin{2, 1, -4};
    ParticleEffect& effect = world.createObject("Flash").addComponent<ParticleEffect>();
};

TEST_F(ParticleEffectTest, EmitsAtItsRateAndDiesAtItsLifetime) {
    // Five frames at two each give 10, and none is old enough to have died. The slack of one
    // allows for rounding where the rate is turned into whole particles.
    frames(5);
    EXPECT_NEAR(static_cast<int>(effect.particles().size()), 10, 1);
    frames(60);
    // 0.25 s of life at two a frame: about fifteen frames' worth alive at once.
    EXPECT_NEAR(static_cast<int>(effect.particles().size()), 30, 2);
    for (const auto& p : effect.particles()) {
        // Strictly less: a particle that has reached its lifetime must already be gone when the
        // frame ends.
        EXPECT_LT(p.age, p.lifetime);
        EXPECT_EQ(p.size, effect.startSize);
    }
}

TEST_F(ParticleEffectTest, ParticlesFlyOutFromTheEmitterAtTheStartSpeed) {
    frames(10);
    ASSERT_FALSE(effect.particles().empty());
    float farthest = 0.0f;
    for (const auto& p : effect.particles()) {
        EXPECT_NEAR(glm::length(p.velocity), 3.0f, 1e-4f);
        // Constant velocity from a single point makes the distance covered exactly speed times
        // age.
        EXPECT_NEAR(glm::distance(p.position, origin), 3.0f * p.age, 1e-4f);
        farthest = std::max(farthest, p.age);
    }
    // The first particles are born in frame 1 at age zero and then age in the nine frames that
    // follow, 0.15 s in all. That is under the 0.25 s lifetime, so they are still there to be
    // measured.
    EXPECT_NEAR(farthest, 9 * frameSeconds, 1e-5f);
}

TEST_F(ParticleEffectTest, AccelerationBendsEveryParticlesFlight) {
    effect.startSpeed = 0.0f;
    // Thirty frames are 0.5 s, so the longer lifetime keeps the oldest particles alive and falling
    // throughout.
    effect.lifetime = 2.0f;
    effect.acceleration = {0.0f, -9.0f, 0.0f};
    frames(30);
    ASSERT_FALSE(effect.particles().empty());
    for (const auto& p : effect.particles()) {
        // Starting at rest, a particle falls at 9 units/s per second of its age.
        EXPECT_NEAR(p.velocity.y, -9.0f * p.age, 1e-3f);
        // The newest particles have age zero and still sit at the emitter's height, hence the
        // small allowance.
        EXPECT_LT(p.position.y, origin.y + 1e-5f);
    }
}

TEST_F(ParticleEffectTest, EffectsWithOtherSeedsThrowTheirParticlesOtherWays) {
    ParticleEffect& other = world.createObject("Other").addComponent<ParticleEffect>(effect);
    // Copying the component brings its settings but not the transform, which belongs to the new
    // object.
    other.transform().setPosition(origin);
    other.seed(7);
    frames(1);
    ASSERT_FALSE(effect.particles().empty());
    ASSERT_FALSE(other.particles().empty());
    // Both start speeds are 3, so a gap between the velocities can only come from direction.
    EXPECT_GT(glm::distance(effect.particles().front().velocity, other.particles().front().velocity), 0.1f);
}

TEST_F(ParticleEffectTest, ParticlesStayWhereTheyWereBornWhenTheEmitterMoves) {
    // With no speed of their own, particles could only move by being dragged along with the
    // emitter.
    effect.startSpeed = 0.0f;
    frames(1);
    ASSERT_FALSE(effect.particles().empty());
    const glm::vec3 first = effect.particles().front().position;
    effect.transform().translate({10, 0, 0});
    frames(1);
    EXPECT_EQ(effect.particles().front().position, first);
    // The front is the oldest particle and the back the newest, born after the move at (12, 1,
    // -4).
    EXPECT_EQ(effect.particles().back().position, origin + glm::vec3(10, 0, 0));
}

TEST_F(ParticleEffectTest, CapStopsEmission) {
    effect.maxParticles = 7;
    // Uncapped, ten frames would emit 20. They last about 0.17 s, so no death frees a place and
    // the count stays at exactly 7.
    frames(10);
    EXPECT_EQ(effect.particles().size(), 7u);
}

TEST_F(ParticleEffectTest, HidingClearsAndShowingStartsAfresh) {
    effect.gameObject().setActive(false);
    frames(5);
    EXPECT_TRUE(effect.particles().empty());
    effect.gameObject().setActive(true);
    frames(5);
    ASSERT_FALSE(effect.particles().empty());
    effect.gameObject().setActive(false);
    // No frame runs in between: hiding must empty the list at once, not at the next update.
    EXPECT_TRUE(effect.particles().empty());
}

TEST_F(ParticleEffectTest, ColourOverLifetimeTintsByAge) {
    effect.startColor = Color(1, 1, 1, 1);
    engine::Particle p;
    p.lifetime = 0.5f;
    p.age = 0.25f;
    // While the gradient is off, age has no effect and the start colour comes back as it is.
    EXPECT_EQ(effect.colorOf(p), Color(1, 1, 1, 1));
    effect.colorOverLifetimeEnabled = true;
    effect.colorOverLifetime.setKeys({{Color(1, 0, 0, 1), 0.0f}, {Color(0, 0, 0, 1), 1.0f}}, {{1.0f, 0.0f}, {0.0f, 1.0f}});
    // Age 0.25 of 0.5 is halfway, so red fades from 1 to 0.5. Alpha also gives 0.5, from its own
    // key list, since both colour keys have alpha 1.
    const Color mid = effect.colorOf(p);
    EXPECT_NEAR(mid.x, 0.5f, 1e-5f);
    EXPECT_NEAR(mid.y, 0.0f, 1e-5f);
    EXPECT_NEAR(mid.w, 0.5f, 1e-5f);
    effect.startColor = Color(0.5f, 1, 1, 1);
    // The start colour multiplies the gradient: 0.5 × 0.5 = 0.25.
    EXPECT_NEAR(effect.colorOf(p).x, 0.25f, 1e-5f);
}

/// The particles of a fresh world with `seed` after 20 frames, and the world's next draw.
std::pair<std::vector<engine::Particle>, int> run(std::uint64_t seed, bool withEffect = true) {
    engine::World world({.seed = seed});
    ParticleEffect* effect = withEffect ? &world.createObject("Flash").addComponent<ParticleEffect>() : nullptr;
    for (int i = 0; i < 20; ++i) world.runFrame(frameSeconds);
    // The particles are copied out because the world, and the effect with it, ends with this
    // function. The wide range makes it unlikely that two different random states draw the same
    // number.
    return {effect != nullptr ? effect->particles() : std::vector<engine::Particle>{}, world.random().range(0, 1 << 30)};
}

TEST(ParticleEffectSeed, SameFramesSameParticlesAndTheGamesDrawsUntouched) {
    const auto [a, drawA] = run(7);
    const auto [b, drawB] = run(7);
    ASSERT_EQ(a.size(), b.size());
    // Two empty lists would match too, and the loop below would then check nothing.
    ASSERT_FALSE(a.empty());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].position, b[i].position);
        EXPECT_EQ(a[i].velocity, b[i].velocity);
    }
    // A cosmetic effect must not shift what the game's random source gives (themes, emojis).
    EXPECT_EQ(drawA, run(7, false).second);
    EXPECT_EQ(drawA, drawB);
}

TEST_F(ParticleEffectTest, CopyKeepsSettingsAndStartsEmpty) {
    effect.colorOverLifetimeEnabled = true;
    // Gives the source live particles, so an empty copy shows they were left behind.
    frames(3);
    auto& copy = *world.instantiate(effect.gameObject()).getComponent<ParticleEffect>();
    EXPECT_TRUE(copy.particles().empty());
    EXPECT_TRUE(copy.colorOverLifetimeEnabled);
    EXPECT_EQ(copy.emissionRate, 120.0f);
    EXPECT_EQ(copy.lifetime, 0.25f);
}

}  // namespace
