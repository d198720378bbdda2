// Touching obstacles through real physics: the body shatters into 64 cubes, or, flashed, the
// obstacle group does; and the continue.

#include <gtest/gtest.h>

#include "level/Explode.hpp"
#include "platform/effects/TrailRenderer.hpp"
#include "platform/graphics/Material.hpp"
#include "platform/graphics/MaterialLibrary.hpp"
#include "platform/graphics/MeshRenderer.hpp"
#include "platform/path/BezierPathComponent.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "support/LevelFixture.hpp"

namespace {

// Drives a body along a straight road into trigger boxes built at run time and checks what the
// contact leaves behind: pieces, menus, time scale, colours and progress. Tests load a level, run
// a frame so its objects are set up, add a wall and hold the pointer until a condition is met.
// Hits reuse one set of 64 pieces held under the body's expoldObjects, so pieces are counted by
// their active state. Some tests call the body's explode or onTriggerEnter directly where the
// run-up does not matter.
class Shatter : public test_support::LevelFixture {
protected:
    /// A group tagged "Parent" across the road at `z`, with one touchable part (or more).
    engine::GameObject& wall(float z, const std::string& name = "Wall") {
        engine::GameObject& group = world().createObject(name);
        group.setTag("Parent");
        group.transform().setPosition({0, 0, z});
        // The part's box is 1 high and centred at 0.5, so it stands on the deck from 0 to 1. A
        // wall at z = 12 fills 11.8 to 12.2 along the road.
        part(group, "Part", {0, 0.5f, 0}, true);
        return group;
    }
    engine::GameObject& part(engine::GameObject& parent, const std::string& name, glm::vec3 at, bool explodes) {
        engine::GameObject& p = world().createObject(name, &parent);
        p.setTag("Obstacle");
        p.transform().setLocalPosition(at);
        p.addComponent<engine::BoxCollider>(glm::vec3(4, 1, 0.4f), engine::ColliderSettings{.isTrigger = true});
        // Without Explode the part is still a tagged trigger, but a flashed pass must leave it
        // standing.
        if (explodes) p.addComponent<quorbel::Explode>();
        return p;
    }
    void runInto(const std::function<bool()>& done) {
        world().input().setPointerHeld(true);
        // A failed assertion here returns from this helper only, so the calling test goes on to
        // its own checks. The pointer stays held after the condition is met.
        ASSERT_TRUE(until(done, 600));
    }
    /// The pieces out on the road: the level builds its 64 at the start and keeps them put
    /// away until a hit.
    std::size_t pieceCount() {
        std::size_t out = 0;
        for (std::size_t i = 0; i < body().expoldObjects->childCount(); ++i) {
            out += body().expoldObjects->child(i).activeSelf() ? 1 : 0;
        }
        return out;
    }
};

TEST_F(Shatter, AHitShattersTheBodyIntoSixtyFourCubesAndEndsTheRun) {
    // The raised level increment makes the run faster than normal, so the later check for a time
    // scale of 1 proves that the hit reset it.
    loadLevel(straightLevel(), [](quorbel::GameManager& gm) { gm.levelIncrement = 120; });
    frames(1, false);
    EXPECT_GT(game().timeScale, 1.0f);
    wall(12.0f);
    runInto([&] { return !body().gameObject().activeSelf(); });
    const glm::vec3 p = body().transform().position();
    ASSERT_EQ(pieceCount(), 64u);
    // The bounds start inside out, so the first piece replaces both.
    glm::vec3 low(1e9f), high(-1e9f);
    for (std::size_t i = 0; i < 64; ++i) {
        engine::GameObject& piece = body().expoldObjects->child(i);
        EXPECT_EQ(piece.transform().localScale(), glm::vec3(0.5f));
        ASSERT_NE(piece.getComponent<engine::Rigidbody>(), nullptr);
        EXPECT_EQ(piece.getComponent<engine::Rigidbody>()->mass(), 0.5f);
        // A piece is 0.5 wide, so its faces lie 0.25 from its centre. Four pieces to an edge make
        // the 2-unit block, and 4 × 4 × 4 gives the 64.
        low = glm::min(low, piece.transform().position() - 0.25f);
        high = glm::max(high, piece.transform().position() + 0.25f);
    }
    // Placed before the step that throws them: a 2-unit block centred on the body across and
    // along the road, standing on the deck (the straight road's top is at height 0).
    EXPECT_LT(glm::length(low - glm::vec3(p.x - 1.0f, 0.0f, p.z - 1.0f)), 0.01f);
    EXPECT_LT(glm::length(high - glm::vec3(p.x + 1.0f, 2.0f, p.z + 1.0f)), 0.01f);
    EXPECT_FALSE(level().isGameStart);
    EXPECT_EQ(game().timeScale, 1.0f);
    EXPECT_FALSE(body().rander->emitting);
    frames(30, true);
    // The explosion threw the pieces apart.
    float spread = 0.0f;
    for (std::size_t i = 0; i < 64; ++i) spread = std::max(spread, glm::distance(body().expoldObjects->child(i).transform().position(), p));
    // In the placed block the farthest piece centre is about 1.64 from a body resting 0.5 over the
    // deck: 0.75 across, 0.75 along and 1.25 up. Passing 2 therefore needs movement.
    EXPECT_GT(spread, 2.0f);
}

TEST_F(Shatter, AnObstacleTouchedAfterTheFinishIsNoHit) {
    settings.ads.fill = engine::AdFill::Never;
    loadLevel(straightLevel(40.0f));
    frames(1, false);
    runInto([&] { return body().isGameOver; });
    // A part that reaches the body in the frame of the finish or during the glide (a fast
    // frame, a swinging obstacle close past the line) reports its contact like any other.
    engine::GameObject& group = wall(body().transform().position().z + 6.0f);
    level().isFlashed = false;  // a hit, not a flashed pass
    // The contact is delivered by hand, so the test does not depend on the glide reaching the
    // wall.
    body().onTriggerEnter(*group.child(0).getComponent<engine::BoxCollider>());
    // Three seconds leave time for a wrongly started restart or continue menu to show, as well as
    // for the finish menu.
    frames(60 * 3, false);
    EXPECT_TRUE(body().gameObject().activeSelf());
    EXPECT_EQ(pieceCount(), 0u);
    EXPECT_FALSE(level().restartMenu->activeSelf());
    EXPECT_FALSE(level().cotinueMenu->activeSelf());
    EXPECT_TRUE(level().finishMenu->activeSelf());
}

TEST_F(Shatter, TwoPartsTouchedInOneStepShatterTheBodyOnce) {
    loadLevel(straightLevel());
    frames(1, false);
    engine::GameObject& group = wall(12.0f);
    // The twin sits 0.1 further on and both boxes are 0.4 deep, so they overlap from 11.9 to 12.2
    // and the body can enter both in one step.
    part(group, "Twin", {0, 0.5f, 0.1f}, true);
    runInto([&] { return !body().gameObject().activeSelf(); });
    frames(2, true);
    EXPECT_EQ(pieceCount(), 64u);
}

class ShatterColours : public Shatter, public ::testing::WithParamInterface<int> {};

TEST_P(ShatterColours, TheBodyWearsItsSkinsLookAndItsPiecesMatchIt) {
    const int skin = GetParam();
    loadLevel(straightLevel(), [skin](quorbel::GameManager& gm) { gm.playerIndex = skin; });
    frames(1, false);
    auto* own = body().gameObject().getComponent<engine::MeshRenderer>();
    // Kept as a raw pointer because the checks below compare identity: whether the body draws with
    // the library's own material or a different one.
    const engine::Material* library = world().service<engine::MaterialLibrary>()->find("Player").get();
    // No obstacle is needed here, as only the colours of the pieces are looked at.
    body().explode();
    auto* first = body().expoldObjects->child(0).getComponent<engine::MeshRenderer>();
    if (skin == 0) {
        // The first skin is drawn in the theme's player colour, and so are its pieces.
        EXPECT_EQ(own->material(), library);
        EXPECT_EQ(own->material()->color(), quorbel::Constant::getColor("#8EE4AF"));
        EXPECT_EQ(first->sharedMaterial(), own->sharedMaterial());
    } else {
        // Every other skin has a colour of its own, the one its pieces take from the skin colours.
        EXPECT_NE(own->material(), library);
        // The skin number is the index into playerColor, so entry 5 must be the colour of skin 5.
        EXPECT_EQ(own->material()->color(), quorbel::Constant::getColor(body().playerColor[static_cast<std::size_t>(skin)]));
        EXPECT_EQ(first->material()->color(), own->material()->color());
    }
}

TEST_F(Shatter, SkinThreeIsAmberAndSkinTwelveCoral) {
    // These colours are written out because the parameterised test reads its expectation from
    // playerColor and would follow a change in that table.
    for (const auto& wears : {std::pair{3, "#FFBF0F"}, std::pair{12, "#DF7D51"}}) {
        const int skin = wears.first;
        loadLevel(straightLevel(), [skin](quorbel::GameManager& gm) { gm.playerIndex = skin; });
        frames(1, false);
        EXPECT_EQ(body().gameObject().getComponent<engine::MeshRenderer>()->material()->color(),
                  quorbel::Constant::getColor(wears.second));
        // Ends this game before the next pass loads the level with another skin.
        stopGame();
    }
}

// The range leaves out its end, so this runs skins 0 to 12.
INSTANTIATE_TEST_SUITE_P(Skins, ShatterColours, ::testing::Range(0, 13),
                         [](const ::testing::TestParamInfo<int>& info) { return "skin" + std::to_string(info.param); });

TEST_F(Shatter, FlashedTheGroupShattersAtAnyDepthAndTheBodyRunsOn) {
    loadLevel(straightLevel());
    frames(1, false);
    engine::GameObject& group = wall(14.0f, "Gauntlet");
    engine::GameObject& keeper = part(group, "NoExplode", {0, 3.0f, 0}, false);
    // Deep hangs under the first part rather than under the group, so the search for parts to
    // shatter has to go below direct children.
    engine::GameObject& deep = part(group.child(0), "Deep", {0, 2.0f, 0}, true);
    // These references turn false once their object is destroyed. Plain C++ references to the
    // parts must not be used after the run.
    const engine::Ref<engine::GameObject> first(&group.child(0)), deepRef(&deep), keeperRef(&keeper);
    level().isFlashed = true;
    level().currentValue = 100.0f;
    // The body stays active on a flashed pass, so the run is stopped by the first part's
    // disappearance instead.
    runInto([&] { return !first; });
    EXPECT_TRUE(world().log().contains("%%%%%%%% Gauntlet"));
    EXPECT_FALSE(deepRef);
    EXPECT_TRUE(keeperRef);
    EXPECT_TRUE(body().gameObject().activeSelf());
    EXPECT_TRUE(level().isGameStart);
    EXPECT_EQ(pieceCount(), 0u);
    // Part, NoExplode and Deep make three, so the part that survives is counted too.
    EXPECT_EQ(body().objects1.size(), 3u);
}

TEST_F(Shatter, APartWithoutAGroupShattersNothing) {
    loadLevel(straightLevel());
    frames(1, false);
    // The holder gets no "Parent" tag, so nothing above the part counts as its group.
    engine::GameObject& loose = world().createObject("Loose");
    loose.transform().setPosition({0, 0, 12});
    engine::GameObject& p = part(loose, "Part", {0, 0.5f, 0}, true);
    const engine::Ref<engine::GameObject> ref(&p);
    level().isFlashed = true;
    level().currentValue = 100.0f;
    world().input().setPointerHeld(true);
    // Distance 15 lies beyond the part's far face at 12.2, so the body has passed through the
    // trigger by then.
    until([&] { return body().distanceTravelled > 15.0f; }, 300);
    EXPECT_TRUE(ref);
    // A flashed shatter logs this marker followed by the group's name, so its absence shows that
    // no group was shattered.
    EXPECT_FALSE(world().log().contains("%%%%%%%%"));
}

TEST_F(Shatter, ContinueClearsThePiecesAndPutsTheBodyFourUnitsBackAtRest) {
    loadLevel(straightLevel());
    frames(1, false);
    wall(20.0f);
    runInto([&] { return !body().gameObject().activeSelf(); });
    // Both values are read before the continue, which moves them back.
    const float hitAt = body().distanceTravelled;
    const float progressAt = level().levelProgressValue;
    level().hideContinueMenu();
    body().continueGame();
    EXPECT_EQ(body().Speed, 0.0f);
    EXPECT_FALSE(body().isPlaying);
    EXPECT_TRUE(body().gameObject().activeSelf());
    EXPECT_FLOAT_EQ(body().distanceTravelled, hitAt - 4.0f);
    // Progress is a fraction of endPointDistance, so the step back is scaled the same way: with an
    // end point at 80, 4 units would be 0.05.
    EXPECT_NEAR(level().levelProgressValue, progressAt - 4.0f / body().endPointDistance, 1e-5f);
    EXPECT_NEAR(body().transform().position().z, level().pathCreator->path().pointAtDistance(hitAt - 4.0f).z, 1e-4f);
    // The pieces are counted only after a frame has run since the continue.
    frames(1, false);
    EXPECT_EQ(pieceCount(), 0u);
    frames(30, false);
    EXPECT_EQ(body().Speed, 0.0f);  // at rest until the next press
}

TEST_F(Shatter, TheLevelBuildsItsPiecesOnceAndASecondHitReArmsThemAtRest) {
    loadLevel(straightLevel());
    frames(1, false);
    engine::GameObject& holder = *body().expoldObjects;
    ASSERT_EQ(holder.childCount(), 64u) << "built with the level";
    EXPECT_EQ(pieceCount(), 0u) << "and put away until a hit";
    // The addresses are kept to tell reuse from rebuilding, which a count of 64 alone could not
    // do.
    std::vector<const engine::GameObject*> built;
    for (std::size_t i = 0; i < holder.childCount(); ++i) built.push_back(&holder.child(i));

    wall(20.0f);
    runInto([&] { return !body().gameObject().activeSelf(); });
    ASSERT_EQ(pieceCount(), 64u);
    // A second of tumbling gives the pieces turns and speeds that the next hit has to clear.
    frames(60, false);
    level().hideContinueMenu();
    body().continueGame();
    frames(1, false);
    EXPECT_EQ(pieceCount(), 0u);

    // No second wall is needed: an unflashed hit leaves the first one standing, and the continue
    // put the body 4 units in front of the hit.
    runInto([&] { return !body().gameObject().activeSelf(); });
    ASSERT_EQ(pieceCount(), 64u);
    ASSERT_EQ(holder.childCount(), 64u) << "a second hit builds no more";
    for (std::size_t i = 0; i < built.size(); ++i) EXPECT_EQ(&holder.child(i), built[i]);
    // Placed as a fresh block around the body and thrown from rest: nothing of the first
    // hit's tumble is left in them.
    const glm::vec3 p = body().transform().position();
    float spread = 0.0f;
    for (std::size_t i = 0; i < 64; ++i) {
        EXPECT_EQ(holder.child(i).transform().rotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) << i;
        spread = std::max(spread, glm::distance(holder.child(i).transform().position(), p));
    }
    // The bound leaves room over the 1.64 or so of a freshly placed block, while pieces left where
    // the first hit threw them could exceed it.
    EXPECT_LT(spread, 2.5f);
    frames(10, false);
    float moved = 0.0f;
    for (std::size_t i = 0; i < 64; ++i) moved = std::max(moved, glm::distance(holder.child(i).transform().position(), p));
    // Measured from the same point as spread, so a larger value means that a piece has left the
    // block.
    EXPECT_GT(moved, spread) << "the explosion threw them";
}

TEST_F(Shatter, FindParentWithTagSkipsTheObjectItself) {
    loadLevel(straightLevel());
    engine::GameObject& top = world().createObject("Top");
    top.setTag("Parent");
    engine::GameObject& mid = world().createObject("Mid", &top);
    mid.setTag("Parent");
    engine::GameObject& leaf = world().createObject("Leaf", &mid);
    // All three carry the tag, so a search that began with the object itself would return the
    // leaf. The nearest tagged ancestor wins: mid for the leaf, not top. Running out of ancestors
    // gives nullptr.
    leaf.setTag("Parent");
    EXPECT_EQ(quorbel::PlayerMovement::FindParentWithTag(leaf, "Parent"), &mid);
    EXPECT_EQ(quorbel::PlayerMovement::FindParentWithTag(mid, "Parent"), &top);
    EXPECT_EQ(quorbel::PlayerMovement::FindParentWithTag(top, "Parent"), nullptr);
    EXPECT_EQ(quorbel::PlayerMovement::FindParentWithTag(leaf, "Nope"), nullptr);
}

}  // namespace
