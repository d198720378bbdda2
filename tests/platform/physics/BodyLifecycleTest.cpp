// Colliders and bodies are in the physics world exactly while they are enabled on active
// objects; a Rigidbody turns its object's collider into a moving body and back; copies of
// templates get bodies of their own; a physics world installed late picks up what exists;
// bad meshes are logged and collide with nothing.

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "PhysicsFixture.hpp"
#include "platform/core/Log.hpp"

namespace {

using physics_test::PhysicsFixture;

// The tests build objects through the shared fixture, then switch, move, reshape or destroy them,
// and read the outcome from inPhysicsWorld, overlapSphere or how far a body has fallen.
// Activation, scale and shape changes are checked with no frame in between, so they have to take
// effect at once, while destruction is checked only after a frame has run. InactiveBodies plays
// one scenario for both values of keepBodyWhileInactive. The late-install test makes its own
// World, because the fixture installs physics before any object exists.
class BodyLifecycleTest : public PhysicsFixture {};

// Built again or kept while away (RigidbodySettings::keepBodyWhileInactive), a body comes
// back the same way.
class InactiveBodies : public PhysicsFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(InactiveBodies, HaveNoBodyInTheWorldAndComeBackWhereTheyAre) {
    engine::GameObject& box = bodyBox("box", {0.0f, 10.0f, 0.0f}, glm::vec3(1.0f),
                                      engine::RigidbodySettings{.keepBodyWhileInactive = GetParam()});
    auto& collider = *box.getComponent<engine::BoxCollider>();
    // Ten frames of falling give about 10 × 9.81 / 60 = 1.6 m/s. The check for more than 1 m/s
    // after the box returns depends on this: one frame from rest would give only 0.16 m/s.
    frames(10);
    box.setActive(false);
    EXPECT_FALSE(collider.inPhysicsWorld());
    const float y = box.transform().position().y;
    frames(30);
    EXPECT_EQ(box.transform().position().y, y) << "no body, no motion";

    // The pose changes while the body is out of the world, so on return the body has to take its
    // place and rotation from the transform, not from where it left.
    box.transform().setPosition({3.0f, 20.0f, 0.0f});
    box.transform().setRotation(glm::angleAxis(0.5f, glm::vec3(0.0f, 0.0f, 1.0f)));
    box.setActive(true);
    EXPECT_TRUE(collider.inPhysicsWorld());
    frames(1);
    EXPECT_NEAR(box.transform().position().x, 3.0f, 1e-4f);
    EXPECT_LT(box.transform().position().y, 20.0f);
    EXPECT_NEAR(glm::angle(box.transform().rotation()), 0.5f, 1e-3f);
    EXPECT_LT(box.getComponent<engine::Rigidbody>()->velocity().y, -1.0f) << "keeps the fall it had";

    // Put away again and set at rest: it comes back at rest, thrown by nothing left over.
    box.setActive(false);
    // Both velocities are set while the object is inactive, so the Rigidbody has to accept them
    // with no body in the world and apply them on return.
    box.getComponent<engine::Rigidbody>()->setVelocity(glm::vec3(0.0f));
    box.getComponent<engine::Rigidbody>()->setAngularVelocity(glm::vec3(0.0f));
    box.transform().setPosition({-3.0f, 20.0f, 0.0f});
    box.setActive(true);
    frames(1);
    EXPECT_NEAR(box.transform().position().x, -3.0f, 1e-4f);
    // One step from rest gives 9.81 / 60 = 0.1635 m/s downwards. The fall from before was over 1
    // m/s, far outside the 0.02 tolerance, so any of it left over would fail here.
    EXPECT_NEAR(box.getComponent<engine::Rigidbody>()->velocity().y, -9.81f / 60.0f, 0.02f) << "one step's fall";
}

// Bool() supplies false and true, and the lambda turns them into the readable test names
// BuiltAgain and Kept.
INSTANTIATE_TEST_SUITE_P(BuiltOrKept, InactiveBodies, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Kept" : "BuiltAgain"; });

TEST_F(BodyLifecycleTest, AKeptBodyIsTheSameBodyUnlessItsShapeChangedMeanwhile) {
    engine::GameObject& box = bodyBox("box", {0.0f, 0.0f, 0.0f}, glm::vec3(1.0f),
                                      engine::RigidbodySettings{.useGravity = false, .keepBodyWhileInactive = true});
    auto& collider = *box.getComponent<engine::BoxCollider>();
    // The address stands for the body's identity: the same pointer after switching off and on
    // means that it was kept.
    const engine::PhysicsBody* first = collider.physicsBody();
    box.setActive(false);
    box.setActive(true);
    EXPECT_EQ(collider.physicsBody(), first) << "kept, not built again";

    box.setActive(false);
    collider.setSize(glm::vec3(3.0f));
    box.setActive(true);
    // The probe covers x from 1.1 to 1.3, outside the unit box's face at 0.5 but inside the 3 m
    // box's face at 1.5. A kept body that still had its old shape would not be found.
    EXPECT_EQ(physics.overlapSphere({1.2f, 0.0f, 0.0f}, 0.1f).size(), 1u) << "the new size collides";
}

TEST_F(BodyLifecycleTest, DestroyedObjectsLeaveTheWorldAtTheEndOfTheFrame) {
    world.createObject("box").addComponent<engine::BoxCollider>();
    ASSERT_EQ(physics.overlapSphere({0.0f, 0.0f, 0.0f}, 0.1f).size(), 1u);
    world.destroy(*world.find("box"));
    // The removal is expected at the end of the frame, not at the destroy call, so one frame has
    // to run before the query.
    frames(1);
    EXPECT_TRUE(physics.overlapSphere({0.0f, 0.0f, 0.0f}, 0.1f).empty());
}

TEST_F(BodyLifecycleTest, AddingOrRemovingTheRigidbodyMakesTheColliderMoveOrStop) {
    engine::GameObject& box = world.createObject("box");
    box.transform().setPosition({0.0f, 10.0f, 0.0f});
    auto& collider = box.addComponent<engine::BoxCollider>();
    frames(10);
    EXPECT_EQ(box.transform().position().y, 10.0f) << "static without a Rigidbody";
    EXPECT_EQ(collider.attachedRigidbody(), nullptr);

    auto& rigidbody = box.addComponent<engine::Rigidbody>();
    EXPECT_EQ(collider.attachedRigidbody(), &rigidbody);
    frames(10);
    const float fallen = box.transform().position().y;
    EXPECT_LT(fallen, 10.0f);

    rigidbody.setEnabled(false);
    frames(10);
    // Exact equality is meant: a static collider must not write to the transform at all, so even a
    // tiny drift is a failure.
    EXPECT_EQ(box.transform().position().y, fallen) << "a disabled Rigidbody leaves a static collider";
    rigidbody.setEnabled(true);
    frames(1);
    EXPECT_LT(box.transform().position().y, fallen);

    world.destroy(rigidbody);
    // This frame lets the destruction take effect before the height is read; the object may still
    // move until then. The rigidbody reference must not be used from here on.
    frames(1);
    const float last = box.transform().position().y;
    frames(10);
    EXPECT_EQ(box.transform().position().y, last);
    EXPECT_TRUE(collider.inPhysicsWorld());
}

TEST_F(BodyLifecycleTest, SwitchingToKinematicStopsGravityAndBackResumesIt) {
    engine::GameObject& box = bodyBox("box", {0.0f, 10.0f, 0.0f});
    auto& rigidbody = *box.getComponent<engine::Rigidbody>();
    rigidbody.setKinematic(true);
    frames(30);
    EXPECT_EQ(box.transform().position().y, 10.0f);
    rigidbody.setKinematic(false);
    frames(30);
    // Thirty frames are half a second, a fall of about 1.27 m from rest, so the box should be near
    // 8.73, clearly under 9.
    EXPECT_LT(box.transform().position().y, 9.0f);
}

TEST_F(BodyLifecycleTest, TemplateCopiesGetTheirOwnBodiesWithTheTemplatesSettings) {
    engine::GameObject& piece = world.createTemplate("piece");
    piece.addComponent<engine::BoxCollider>(glm::vec3(0.5f), engine::ColliderSettings{.isTrigger = true});
    EXPECT_FALSE(piece.getComponent<engine::BoxCollider>()->inPhysicsWorld()) << "templates are never in the world";

    // The copies stand 3 m apart, so a 0.1 m probe can meet only one of them, and comparing
    // addresses shows that each hit belongs to the copy and not to the template.
    engine::GameObject& a = world.instantiate(piece, {0.0f, 0.0f, 0.0f}, glm::quat(1, 0, 0, 0));
    engine::GameObject& b = world.instantiate(piece, {3.0f, 0.0f, 0.0f}, glm::quat(1, 0, 0, 0));
    const auto hitsA = physics.overlapSphere({0.0f, 0.0f, 0.0f}, 0.1f);
    const auto hitsB = physics.overlapSphere({3.0f, 0.0f, 0.0f}, 0.1f);
    ASSERT_EQ(hitsA.size(), 1u);
    ASSERT_EQ(hitsB.size(), 1u);
    EXPECT_EQ(&hitsA[0].collider->gameObject(), &a);
    EXPECT_EQ(&hitsB[0].collider->gameObject(), &b);
    EXPECT_TRUE(hitsA[0].isTrigger) << "the copy kept the template's trigger flag";
    EXPECT_EQ(b.getComponent<engine::BoxCollider>()->size(), glm::vec3(0.5f));
}

TEST_F(BodyLifecycleTest, ShapeChangesRebuildTheBody) {
    engine::GameObject& box = world.createObject("box");
    auto& collider = box.addComponent<engine::BoxCollider>(glm::vec3(1.0f));
    EXPECT_TRUE(physics.overlapSphere({1.2f, 0.0f, 0.0f}, 0.1f).empty());
    // No frame runs between a setter and its query anywhere in this test. Half of 3 is 1.5, so the
    // box now reaches past the probe at 1.2.
    collider.setSize(glm::vec3(3.0f));
    EXPECT_EQ(physics.overlapSphere({1.2f, 0.0f, 0.0f}, 0.1f).size(), 1u);
    collider.setCenter({5.0f, 0.0f, 0.0f});
    EXPECT_TRUE(physics.overlapSphere({1.2f, 0.0f, 0.0f}, 0.1f).empty());
    box.transform().setLocalScale(glm::vec3(0.5f));  // centre now at x = 2.5, half size 0.75
    // The box spans x = 1.75 to 3.25, which holds the probe's centre at 1.8. If the scale did not
    // apply to the centre offset too, the box would still be around x = 5 and be missed.
    EXPECT_EQ(physics.overlapSphere({1.8f, 0.0f, 0.0f}, 0.1f).size(), 1u);
    collider.setTrigger(true);
    const auto hits = physics.overlapSphere({1.8f, 0.0f, 0.0f}, 0.1f);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_TRUE(hits[0].isTrigger);
}

TEST(PhysicsInstallTest, InstallingLatePicksUpEnabledCollidersOnly) {
    engine::World world;
    world.log().setSink({});
    world.createObject("on").addComponent<engine::BoxCollider>();
    engine::GameObject& off = world.createObject("off");
    off.transform().setPosition({5.0f, 0.0f, 0.0f});
    off.addComponent<engine::BoxCollider>();
    off.setActive(false);
    EXPECT_EQ(engine::PhysicsWorld::of(world), nullptr);

    // Both colliders exist before this call, so install has to go through the world's objects
    // itself and leave out the inactive one. Activating that one later must then add it as usual.
    engine::PhysicsWorld& physics = engine::PhysicsWorld::install(world);
    EXPECT_EQ(engine::PhysicsWorld::of(world), &physics);
    EXPECT_EQ(physics.overlapSphere({0.0f, 0.0f, 0.0f}, 0.1f).size(), 1u);
    EXPECT_TRUE(physics.overlapSphere({5.0f, 0.0f, 0.0f}, 0.1f).empty());
    off.setActive(true);
    EXPECT_EQ(physics.overlapSphere({5.0f, 0.0f, 0.0f}, 0.1f).size(), 1u);
}

TEST_F(BodyLifecycleTest, UnusableMeshIsLoggedAndCollidesWithNothingUntilReplaced) {
    auto broken = std::make_shared<engine::Mesh>();
    broken->positions = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    // There are three vertices, so valid indices run from 0 to 2 and 7 names none of them.
    broken->indices = {0, 2, 7};
    engine::GameObject& ground = road(broken);
    // The mesh is judged when road() adds the collider, so the error is expected without running a
    // frame.
    EXPECT_TRUE(world.log().contains("index names no vertex", engine::LogLevel::Error));
    EXPECT_FALSE(ground.getComponent<engine::MeshCollider>()->inPhysicsWorld());

    // Replacing the mesh is enough to bring the collider into the world; it is not disabled and
    // enabled again.
    ground.getComponent<engine::MeshCollider>()->setMesh(physics_test::quadRoad(5.0f));
    EXPECT_TRUE(ground.getComponent<engine::MeshCollider>()->inPhysicsWorld());
    EXPECT_EQ(physics.overlapSphere({1.0f, 0.0f, 1.0f}, 0.1f).size(), 1u);
}

}  // namespace
