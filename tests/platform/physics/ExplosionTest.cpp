// addExplosionForce: within the radius a body gets an impulse of force × falloff × 1/60 s at
// its point nearest the centre, away from the centre, stronger nearer; nothing beyond the
// radius; the upwards modifier tilts the push upwards.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "PhysicsFixture.hpp"

namespace {

using physics_test::PhysicsFixture;

class ExplosionTest : public PhysicsFixture {
protected:
    /// A weightless 0.5 m cube of mass 1 at `position`, free of gravity so only the blast moves it.
    engine::Rigidbody& piece(const std::string& name, glm::vec3 position) {
        return *bodyBox(name, position, glm::vec3(0.5f), {.useGravity = false}).getComponent<engine::Rigidbody>();
    }
};

TEST_F(ExplosionTest, PiecesWithinTheRadiusFlyAwayStrongerNearerAndNothingBeyond) {
    const float force = 600.0f;
    const float radius = 4.0f;
    // Centres along +x; each cube's near face is 0.25 m closer than its centre.
    const std::vector<float> xs = {1.0f, 2.0f, 3.0f, 4.25f, 6.0f};
    std::vector<engine::Rigidbody*> pieces;
    for (float x : xs) pieces.push_back(&piece("x" + std::to_string(x), {x, 0.0f, 0.0f}));
    for (auto* p : pieces) p->addExplosionForce(force, glm::vec3(0.0f), radius);
    frames(1);

    for (std::size_t i = 0; i < xs.size(); ++i) {
        const float nearest = xs[i] - 0.25f;
        const float expectedSpeed = nearest < radius ? force * (1.0f - nearest / radius) / 60.0f : 0.0f;
        const glm::vec3 v = pieces[i]->velocity();
        EXPECT_NEAR(glm::length(v), expectedSpeed, 0.01f * expectedSpeed + 1e-4f) << "piece at x = " << xs[i];
        if (expectedSpeed > 0.0f) {
            EXPECT_GT(glm::normalize(v).x, 0.999f) << "straight away from the centre";
        }
        if (i > 0) {
            EXPECT_LE(glm::length(v), glm::length(pieces[i - 1]->velocity())) << "weaker further out";
        }
        EXPECT_LT(glm::length(pieces[i]->angularVelocity()), 1e-3f) << "pushed through its centre: no spin";
    }
}

TEST_F(ExplosionTest, UpwardsModifierLiftsPiecesBesideTheCentre) {
    engine::Rigidbody& level = piece("level", {2.0f, 0.0f, 0.0f});
    engine::Rigidbody& lifted = piece("lifted", {0.0f, 0.0f, 2.0f});
    level.addExplosionForce(600.0f, glm::vec3(0.0f), 5.0f);
    lifted.addExplosionForce(600.0f, glm::vec3(0.0f), 5.0f, /*upwardsModifier=*/1.75f);
    frames(1);
    EXPECT_NEAR(level.velocity().y, 0.0f, 1e-4f);
    // Direction from (0, -1.75, 0) to the nearest point (0, 0, 1.75): 45° up.
    const glm::vec3 v = glm::normalize(lifted.velocity());
    EXPECT_NEAR(v.y, v.z, 0.01f);
    EXPECT_GT(v.y, 0.7f);
}

TEST_F(ExplosionTest, OffCentrePushSpinsThePieceAndZeroRadiusMeansNoFalloff) {
    engine::Rigidbody& far = piece("far", {30.0f, 0.0f, 0.0f});
    far.addExplosionForce(60.0f, glm::vec3(0.0f), 0.0f);
    engine::Rigidbody& corner = piece("corner", {1.0f, 1.0f, 0.0f});
    corner.addExplosionForce(60.0f, glm::vec3(0.0f, 0.3f, 0.0f), 3.0f);
    frames(1);
    EXPECT_NEAR(glm::length(far.velocity()), 1.0f, 0.01f) << "60 N for 1/60 s on 1 kg, however far";
    EXPECT_GT(glm::length(corner.angularVelocity()), 0.1f) << "pushed at its nearest corner, off its centre";
}

}  // namespace
