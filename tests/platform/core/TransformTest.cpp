// World and local pose through a parent chain, Euler angles, reparenting with and without
// keeping the world pose.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "WorldFixture.hpp"
#include "platform/core/Transform.hpp"

namespace {

using core_test::WorldFixture;
using engine::GameObject;
using engine::Transform;

constexpr float tolerance = 1e-4f;

void expectNear(glm::vec3 actual, glm::vec3 expected, float tol = tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tol) << "x";
    EXPECT_NEAR(actual.y, expected.y, tol) << "y";
    EXPECT_NEAR(actual.z, expected.z, tol) << "z";
}

/// Same rotation (q and -q are the same turn).
void expectSameRotation(glm::quat actual, glm::quat expected, float tol = tolerance) {
    EXPECT_NEAR(std::abs(glm::dot(actual, expected)), 1.0f, tol);
}

float wrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

glm::quat yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }

class TransformTest : public WorldFixture {
protected:
    // root at (10,0,0), turned 90 degrees about Y, scale 2; child at local (1,0,0) turned a
    // further 45 degrees; grandchild at local (0,0,1).
    TransformTest()
        : root(world.createObject("root")), child(world.createObject("child", &root)),
          grandchild(world.createObject("grandchild", &child)) {
        root.transform().setLocalPosition({10, 0, 0});
        root.transform().setLocalRotation(yaw(90));
        root.transform().setLocalScale(glm::vec3(2));
        child.transform().setLocalPosition({1, 0, 0});
        child.transform().setLocalRotation(yaw(45));
        grandchild.transform().setLocalPosition({0, 0, 1});
    }

    GameObject& root;
    GameObject& child;
    GameObject& grandchild;
};

TEST_F(TransformTest, WorldPositionGoesThroughEveryParent) {
    // +90 about Y takes +X to -Z; the root's scale doubles the offset.
    expectNear(child.transform().position(), {10, 0, -2});
    // The grandchild's +Z, turned 135 degrees about Y in all, scaled by 2.
    const glm::vec3 offset = yaw(135) * glm::vec3(0, 0, 2);
    expectNear(grandchild.transform().position(), glm::vec3(10, 0, -2) + offset);
    expectNear(glm::vec3(grandchild.transform().localToWorld()[3]), grandchild.transform().position());
}

TEST_F(TransformTest, WorldRotationAndScaleComposeDownTheChain) {
    expectSameRotation(grandchild.transform().rotation(), yaw(135));
    expectNear(grandchild.transform().forward(), yaw(135) * glm::vec3(0, 0, 1));
    child.transform().setLocalScale({1, 3, 1});
    expectNear(grandchild.transform().lossyScale(), {2, 6, 2});
}

TEST_F(TransformTest, SettingWorldValuesKeepsTheParentsWhereTheyAre) {
    grandchild.transform().setPosition({-3, 4, 5});
    grandchild.transform().setRotation(yaw(-30));
    expectNear(grandchild.transform().position(), {-3, 4, 5});
    expectSameRotation(grandchild.transform().rotation(), yaw(-30));
    expectNear(child.transform().position(), {10, 0, -2});
    expectSameRotation(grandchild.transform().localRotation(), yaw(-165));

    // translate moves in world space, whatever the parents' turn and scale.
    grandchild.transform().translate({1, 0, 0});
    expectNear(grandchild.transform().position(), {-2, 4, 5});
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPoseUnlessAskedNotTo) {
    const glm::vec3 position = grandchild.transform().position();
    const glm::quat rotation = grandchild.transform().rotation();
    grandchild.setParent(nullptr);
    expectNear(grandchild.transform().position(), position);
    expectSameRotation(grandchild.transform().rotation(), rotation);
    expectNear(grandchild.transform().lossyScale(), glm::vec3(2));

    grandchild.setParent(&child);
    expectNear(grandchild.transform().position(), position);
    expectNear(grandchild.transform().localScale(), glm::vec3(1));

    // Without keeping the pose the local values stay, so the world pose changes.
    grandchild.setParent(nullptr, false);
    expectNear(grandchild.transform().localPosition(), {0, 0, 1});
    expectNear(grandchild.transform().position(), {0, 0, 1});
}

// World values are kept between reads: every way of moving an ancestor must reach the
// grandchild's next read, and its change count, while a read alone changes nothing.
TEST_F(TransformTest, ReadsAfterAnAncestorMovesSeeTheMove) {
    engine::Transform& t = grandchild.transform();
    const std::uint32_t before = t.changes();
    const glm::vec3 at = t.position();
    EXPECT_EQ(t.changes(), before) << "reading is not a change";

    root.transform().translate({0, 5, 0});
    expectNear(t.position(), at + glm::vec3(0, 5, 0));
    const std::uint32_t moved = t.changes();
    EXPECT_NE(moved, before);

    child.transform().rotate({0, 45, 0});
    expectSameRotation(t.rotation(), yaw(180));
    EXPECT_NE(t.changes(), moved);

    root.transform().setLocalScale(glm::vec3(3));
    expectNear(t.lossyScale(), glm::vec3(3));

    grandchild.setParent(&root, false);
    expectNear(t.position(), root.transform().position() + yaw(90) * glm::vec3(0, 0, 3));
    expectNear(glm::vec3(t.localToWorld()[3]), t.position());

    // Two changes before a read count at least once; the sibling that did not move keeps its count.
    GameObject& other = world.createObject("other", &child);
    const std::uint32_t otherCount = (other.transform().position(), other.transform().changes());
    const std::uint32_t grandchildCount = t.changes();
    grandchild.transform().setLocalPosition({1, 1, 1});
    grandchild.transform().setLocalPosition({2, 2, 2});
    EXPECT_NE(t.changes(), grandchildCount);
    EXPECT_EQ(other.transform().changes(), otherCount);
}

TEST_F(TransformTest, LookAtAndRotateAroundTurnInWorldSpace) {
    GameObject& eye = world.createObject("eye");
    eye.transform().setPosition({1, 1, 1});
    eye.transform().lookAt({1, 1, 11});
    expectNear(eye.transform().forward(), {0, 0, 1});
    eye.transform().lookAt({4, 5, 1});
    expectNear(eye.transform().forward(), {0.6f, 0.8f, 0});
    // Turning under a turned parent is still about the world axis.
    grandchild.transform().setRotation(glm::quat(1, 0, 0, 0));
    grandchild.transform().rotateAround({0, 1, 0}, 90);
    expectNear(grandchild.transform().forward(), {1, 0, 0});
}

TEST_F(TransformTest, LookingStraightUpOrDownStillGivesATurn) {
    GameObject& eye = world.createObject("eye");
    eye.transform().setPosition({0, 10, 0});
    eye.transform().setEulerAngles({0, 30, 0});
    for (glm::vec3 target : {glm::vec3(0, 0, 0), glm::vec3(0, 20, 0)}) {
        eye.transform().lookAt(target);
        const glm::quat r = eye.transform().rotation();
        ASSERT_FALSE(std::isnan(r.x) || std::isnan(r.y) || std::isnan(r.z) || std::isnan(r.w));
        expectNear(eye.transform().forward(), glm::normalize(target - glm::vec3(0, 10, 0)));
    }
}

TEST_F(TransformTest, ReparentingUnderAMirroredParentKeepsTheScale) {
    GameObject& mirror = world.createObject("mirror");
    mirror.transform().setLocalScale({-1, 1, 1});
    GameObject& o = world.createObject("o");
    o.transform().setLocalScale(glm::vec3(2));
    o.setParent(&mirror);
    expectNear(o.transform().lossyScale(), glm::vec3(2));
    expectNear(o.transform().localScale(), {-2, 2, 2});
}

/// A parent's world matrix and a child's world values as glm's general 4x4 products give them:
/// the written-out affine products must give the same floats, bit for bit, or a level would
/// play differently after the change (the physics reads these poses every step).
TEST_F(TransformTest, WorldValuesAreGlmsOwnProductsBitForBit) {
    struct Pose {
        glm::vec3 position, degrees, scale;
    };
    // Odd angles and fractions, a mirrored and a squashed scale, a zero and a negative coordinate.
    const Pose chain[] = {{{10.3f, -0.7f, 4.1f}, {0, 91.7f, 0}, glm::vec3(2.5f)},
                          {{1.1f, 0.0f, -3.3f}, {13.1f, -47.9f, 5.3f}, {1.0f, 0.3f, 1.7f}},
                          {{-0.37f, 2.9f, 0.11f}, {-80.2f, 200.5f, 33.3f}, {-1.0f, 1.0f, 1.0f}},
                          {{0.0f, 0.0f, 1.0f}, {0.5f, 0.25f, -179.0f}, {0.01f, 40.0f, 1.0f}}};
    GameObject* parent = nullptr;
    glm::mat4 expected(1.0f);
    for (const Pose& pose : chain) {
        GameObject& o = world.createObject("link", parent);
        o.transform().setLocalPosition(pose.position);
        o.transform().setLocalEulerAngles(pose.degrees);
        o.transform().setLocalScale(pose.scale);
        const glm::quat rotation = o.transform().localRotation();
        const glm::mat4 local = glm::scale(glm::translate(glm::mat4(1.0f), pose.position) * glm::mat4_cast(rotation), pose.scale);
        const glm::vec3 position = parent != nullptr ? glm::vec3(expected * glm::vec4(pose.position, 1.0f)) : pose.position;
        expected = parent != nullptr ? expected * local : local;
        EXPECT_EQ(o.transform().localMatrix(), local);
        EXPECT_EQ(o.transform().localToWorld(), expected);
        EXPECT_EQ(o.transform().position(), position);
        parent = &o;
    }
    // Setting a world position goes through the parent's inverse the same way.
    const glm::vec3 target{3.3f, -1.9f, 7.7f};
    parent->transform().setPosition(target);
    const glm::mat4 parentWorld = parent->parent()->transform().localToWorld();
    EXPECT_EQ(parent->transform().localPosition(), glm::vec3(glm::inverse(parentWorld) * glm::vec4(target, 1.0f)));
}

// The bounding ball holds every point of the ball it was asked about wherever the stale
// levels begin: none, the root, a middle link, only the leaf. Turned, mirrored and squashed
// links (a skewed chain) are where a ball from the world scale alone would fall short.
TEST_F(TransformTest, ABoundingBallHoldsTheBallAskedAboutWhicheverLevelsAreStale) {
    struct Pose {
        glm::vec3 position, degrees, scale;
    };
    const Pose chain[] = {{{10.3f, -0.7f, 4.1f}, {0, 91.7f, 0}, {2.5f, 0.5f, 1.0f}},
                          {{1.1f, 0.0f, -3.3f}, {13.1f, -47.9f, 5.3f}, {1.0f, 0.3f, 1.7f}},
                          {{-0.37f, 2.9f, 0.11f}, {-80.2f, 200.5f, 33.3f}, {-1.0f, 3.0f, 1.0f}},
                          {{0.0f, 0.0f, 1.0f}, {0.5f, 0.25f, -179.0f}, {0.5f, 4.0f, 1.0f}}};
    std::vector<GameObject*> links;
    for (const Pose& pose : chain) {
        GameObject& o = world.createObject("link", links.empty() ? nullptr : links.back());
        o.transform().setLocalPosition(pose.position);
        o.transform().setLocalEulerAngles(pose.degrees);
        o.transform().setLocalScale(pose.scale);
        links.push_back(&o);
    }
    const Transform& leaf = links.back()->transform();
    const float radius = 0.7f;
    for (const int staleFrom : {-1, 0, 2, 3}) {
        (void)leaf.position();  // all fresh
        if (staleFrom >= 0) links[staleFrom]->transform().rotate({17.0f, 29.0f, -11.0f});
        const Transform::Ball ball = leaf.boundingBall(radius);
        if (staleFrom < 0) {
            EXPECT_EQ(ball.centre, leaf.position());
        }
        const glm::mat4 toWorld = leaf.localToWorld();
        float farthest = 0.0f;
        for (int i = 0; i < 2000; ++i) {
            const float a = 0.37f * static_cast<float>(i);
            const float b = 0.0113f * static_cast<float>(i);
            const glm::vec3 direction{std::cos(a) * std::sin(b * 3.1f), std::cos(b * 3.1f), std::sin(a) * std::sin(b * 3.1f)};
            const glm::vec3 point(toWorld * glm::vec4(radius * direction, 1.0f));
            farthest = std::max(farthest, glm::length(point - ball.centre));
        }
        EXPECT_LE(farthest, ball.radius * 1.0001f) << "stale from link " << staleFrom;
    }
    // A stale arm far out from a fresh pivot: the ball round the pivot reaches past the arm.
    GameObject& pivot = world.createObject("pivot");
    GameObject& arm = world.createObject("arm", &pivot);
    arm.transform().setLocalPosition({0, 0, 5});
    (void)arm.transform().position();
    arm.transform().setLocalRotation(yaw(30));
    const Transform::Ball ball = arm.transform().boundingBall(radius);
    EXPECT_GE(ball.radius, glm::length(arm.transform().position() - ball.centre) + radius * 0.9999f);
}

TEST(EulerAngles, ApplyZThenXThenY) {
    // Pitch down 30 degrees, then head 90 degrees right: the heading must not tilt the pitch.
    const glm::vec3 forward = engine::eulerDegrees({30, 90, 0}) * glm::vec3(0, 0, 1);
    expectNear(forward, {std::cos(glm::radians(30.0f)), -0.5f, 0});
    // Roll is applied first, so it turns about the object's own forward axis.
    const glm::quat rolledThenHeaded = engine::eulerDegrees({0, 90, 90});
    expectNear(rolledThenHeaded * glm::vec3(0, 0, 1), {1, 0, 0});
    expectNear(rolledThenHeaded * glm::vec3(1, 0, 0), {0, 1, 0});
}

struct EulerCase {
    glm::vec3 degrees;
    bool unique;  // false at +-90 pitch, where heading and roll fold into one angle
    // Without a printer gtest dumps the raw bytes, padding included, into each test's name.
    friend void PrintTo(const EulerCase& c, std::ostream* os) {
        *os << '(' << c.degrees.x << ", " << c.degrees.y << ", " << c.degrees.z << ')';
    }
};

class EulerRoundTrip : public WorldFixture, public ::testing::WithParamInterface<EulerCase> {};

TEST_P(EulerRoundTrip, ReadsBackTheSameTurn) {
    const EulerCase c = GetParam();
    GameObject& parent = world.createObject("parent");
    parent.transform().setLocalRotation(engine::eulerDegrees({0, 20, 5}));
    GameObject& object = world.createObject("object", &parent);
    object.transform().setEulerAngles(c.degrees);
    const glm::vec3 back = object.transform().eulerAngles();
    expectSameRotation(engine::eulerDegrees(back), engine::eulerDegrees(c.degrees));
    if (c.unique) {
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(wrapDegrees(back[axis] - c.degrees[axis]), 0.0f, 1e-2f) << "axis " << axis;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, EulerRoundTrip,
                         ::testing::Values(EulerCase{{0, 0, 0}, true}, EulerCase{{30, 0, 0}, true},
                                           EulerCase{{0, 45, 0}, true}, EulerCase{{0, 0, 60}, true},
                                           EulerCase{{10, 20, 30}, true}, EulerCase{{-45, 170, -90}, true},
                                           EulerCase{{80, -120, 15}, true}, EulerCase{{0, 270, 0}, true},
                                           EulerCase{{89.5f, 30, 20}, true}, EulerCase{{-89.5f, -60, 40}, true},
                                           EulerCase{{90, 30, 20}, false}, EulerCase{{-90, 10, 70}, false}));

}  // namespace
