// Scenes built by name: exact names and prefix families, a load asked for during a frame that
// happens after it, awake deferred to the end of the build, failing builders, and roots kept
// across loads.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "WorldFixture.hpp"
#include "platform/core/Ref.hpp"

namespace {

using core_test::Recorder;
using core_test::WorldFixture;
using engine::GameObject;
using engine::SceneResult;
using engine::World;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class SceneTest : public WorldFixture {
protected:
    /// Registers a scene that makes one recorded root named after the scene.
    void addRecordedScene(const std::string& name) {
        // The builder names its root after the name it is handed, so the journal shows which scene
        // a call came from. A default SceneResult reports success.
        world.scenes().add(name, [this](World& w, std::string_view built) {
            w.createObject(std::string(built)).addComponent<Recorder>(journal);
            return SceneResult{};
        });
    }
};

TEST_F(SceneTest, ExactNamesWinOverPrefixesAndTheLongestPrefixWins) {
    std::string builtBy;
    auto builder = [&](std::string tag) {
        // `tag` is copied because the returned builder outlives this call's parameter, while
        // `builtBy` is shared by reference so all three builders write to the same text.
        return [&builtBy, tag](World&, std::string_view name) {
            builtBy = tag + ":" + std::string(name);
            return SceneResult{};
        };
    };
    // The shorter prefix is registered first and the exact name last, and "LevelSelect" matches
    // all three, so the choice has to come from the matching rule.
    world.scenes().addPrefix("Level", builder("level"));
    world.scenes().addPrefix("LevelS", builder("levelS"));
    world.scenes().add("LevelSelect", builder("select"));

    struct Case {
        const char* name;
        const char* expected;
    };
    // "LevelSpecial" fits both prefixes and goes to the longer "LevelS". "Level" equals a prefix
    // with nothing after it, which still counts as a match.
    for (const Case c : {Case{"Level7", "level:Level7"}, Case{"LevelSelect", "select:LevelSelect"},
                         Case{"LevelSpecial", "levelS:LevelSpecial"}, Case{"Level", "level:Level"}}) {
        ASSERT_TRUE(world.loadSceneNow(c.name)) << c.name;
        EXPECT_EQ(builtBy, c.expected);
        EXPECT_EQ(world.sceneName(), c.name);
    }
}

TEST_F(SceneTest, UnknownSceneFailsWithAnErrorAndKeepsTheCurrentOne) {
    addRecordedScene("Home");
    ASSERT_TRUE(world.loadSceneNow("Home"));
    // An unknown name is refused before anything is torn down, which is why Home's name and its
    // root are both still there below.
    EXPECT_FALSE(world.loadSceneNow("Nowhere"));
    EXPECT_THAT(world.lastSceneError(), HasSubstr("Nowhere"));
    EXPECT_TRUE(world.log().contains("Nowhere", engine::LogLevel::Error));
    EXPECT_EQ(world.sceneName(), "Home");
    EXPECT_NE(world.find("Home"), nullptr);
}

TEST_F(SceneTest, LoadAskedDuringAFrameHappensAfterIt) {
    addRecordedScene("First");
    addRecordedScene("Second");
    ASSERT_TRUE(world.loadSceneNow("First"));
    world.find("First")->getComponent<Recorder>()->on("update", [&](Recorder&) {
        // Only asks for the load. The rest of frame 2 still runs on First, so its lateUpdate comes
        // before its onDisable in the journal.
        if (world.time().frameCount() == 2) world.loadScene("Second");
    });
    frames(2);
    // The switch happens after frame 2 but before the count moves on, so Second's awake and
    // onEnable are stamped f2. Its start waits for the next frame, f3.
    EXPECT_THAT(journal.lines(),
                ElementsAre("f0 First.awake", "f0 First.onEnable", "f1 First.start", "f1 First.update",
                            "f1 First.lateUpdate", "f2 First.update", "f2 First.lateUpdate", "f2 First.onDisable",
                            "f2 First.onDestroy", "f2 Second.awake", "f2 Second.onEnable"));
    EXPECT_EQ(world.sceneName(), "Second");
    frames(1);
    EXPECT_THAT(journal.of("Second"), ElementsAre("f2 Second.awake", "f2 Second.onEnable", "f3 Second.start",
                                                  "f3 Second.update", "f3 Second.lateUpdate"));
}

TEST_F(SceneTest, AwakeRunsOnceTheWholeSceneIsBuilt) {
    bool sawLater = false;
    int seenOrder = 0;
    world.scenes().add("Scene", [&](World& w, std::string_view) {
        Recorder& first = w.createObject("first").addComponent<Recorder>(journal);
        // "later" is created after this Recorder is added, so finding it here proves that awake
        // waited for the whole builder and did not run inside addComponent.
        first.on("awake", [&](Recorder& self) {
            sawLater = w.find("later") != nullptr;
            seenOrder = self.order;
        });
        first.order = 4;  // set after the component was added: awake must still see it
        w.createObject("later");
        // Checked inside the builder, the one moment at which an awake that ran too early would
        // already show in the journal.
        EXPECT_THAT(journal.lines(), IsEmpty()) << "no awake during the build";
        return SceneResult{};
    });
    ASSERT_TRUE(world.loadSceneNow("Scene"));
    EXPECT_TRUE(sawLater);
    EXPECT_EQ(seenOrder, 4);
}

TEST_F(SceneTest, FailingBuilderLeavesNothingAndReportsWhy) {
    addRecordedScene("Home");
    ASSERT_TRUE(world.loadSceneNow("Home"));
    world.scenes().add("Broken", [&](World& w, std::string_view) {
        GameObject& half = w.createObject("half");
        half.addComponent<Recorder>(journal);
        // A child under the half-built root, so the clean-up has to silence and remove a whole
        // tree, not just a single object.
        w.createObject("child", &half).addComponent<Recorder>(journal);
        return SceneResult::failure("Level9.json: \"anchors\" must be a list");
    });
    // Drops Home's awake and onEnable, leaving the journal to show just what the failing load
    // causes.
    journal.clear();

    EXPECT_FALSE(world.loadSceneNow("Broken"));
    // Unlike an unknown name, a builder that fails has already cost the old scene: Home is taken
    // down before the build starts. With no fallback scene set, the world ends up empty.
    EXPECT_TRUE(world.roots().empty());
    EXPECT_THAT(journal.lines(), ElementsAre("f0 Home.onDisable", "f0 Home.onDestroy"));
    EXPECT_THAT(journal.of("half"), IsEmpty()) << "half-built objects must never get calls";
    EXPECT_THAT(journal.of("child"), IsEmpty());
    // Holds the builder's reason word for word, while the log line checked below names the scene
    // as well.
    EXPECT_EQ(world.lastSceneError(), "Level9.json: \"anchors\" must be a list");
    const auto errors = world.log().linesOf(engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("Broken"));
    EXPECT_THAT(errors[0], HasSubstr("Level9.json: \"anchors\" must be a list"));
    EXPECT_EQ(world.sceneName(), "") << "the old scene is gone and the new one never came";
    frames(2);
    EXPECT_EQ(journal.lines().size(), 2u) << "and nothing after";

    // A later good load clears the error.
    ASSERT_TRUE(world.loadSceneNow("Home"));
    // The text describes the latest load that was asked for, so a success has to empty it.
    EXPECT_TRUE(world.lastSceneError().empty());
}

TEST_F(SceneTest, ASwitchThatFailsLandsOnTheFallbackSceneWithOneErrorLine) {
    addRecordedScene("Home");
    addRecordedScene("Shop");
    world.scenes().add("Broken", [](World&, std::string_view) { return SceneResult::failure("Level9.json: gone"); });
    world.setFallbackScene("Home");
    ASSERT_TRUE(world.loadSceneNow("Shop"));
    // Queued and carried out by the frame below: Shop goes, Broken fails, and Home is built in its
    // place.
    world.loadScene("Broken");
    frames(1);
    EXPECT_EQ(world.sceneName(), "Home");
    EXPECT_NE(world.find("Home"), nullptr);
    // The reason outlives the successful build of the fallback, so a caller can still learn why it
    // landed on Home.
    EXPECT_EQ(world.lastSceneError(), "Level9.json: gone");
    const auto errors = world.log().linesOf(engine::LogLevel::Error);
    // Landing on the fallback must not log a second error on top of the one for Broken.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("Broken"));
    // A scene that doesn't exist at all, asked for in a frame, lands there too.
    ASSERT_TRUE(world.loadSceneNow("Shop"));
    world.loadScene("Nowhere");
    frames(1);
    // The fallback is for a world that has lost its scene. An unknown name is turned down while
    // Shop still stands, so Shop stays and Home is not loaded.
    EXPECT_EQ(world.sceneName(), "Shop") << "an unknown name never destroyed the scene in the first place";
}

TEST_F(SceneTest, KeptRootsAndTheirTreesSurviveLoads) {
    addRecordedScene("Home");
    addRecordedScene("Level1");
    ASSERT_TRUE(world.loadSceneNow("Home"));
    Recorder& kept = recorded("kept");
    Recorder& keptChild = recorded("keptChild", &kept.gameObject());
    // Asked for on the child, yet it has to hold for the whole tree: the root "kept" must survive
    // too, or the path lookup below would find nothing.
    keptChild.gameObject().keepAcrossLoads();
    // Turns false if the child is destroyed, so it tells a kept object from one rebuilt under the
    // same name.
    engine::Ref<Recorder> keptRef(&keptChild);
    // Gets the first frame's start calls over with before the journal is cleared; any start
    // recorded later would be a restart.
    frames(1);
    journal.clear();

    world.loadScene("Level1");
    // Frame 2 still runs with Home and ends with the switch; frame 3 is the first with Level1. The
    // kept child must update in both.
    frames(2);
    EXPECT_TRUE(keptRef);
    EXPECT_EQ(world.find("Home"), nullptr);
    EXPECT_NE(world.find("kept/keptChild"), nullptr);
    EXPECT_THAT(journal.of("keptChild"),
                ElementsAre("f2 keptChild.update", "f2 keptChild.lateUpdate", "f3 keptChild.update",
                            "f3 keptChild.lateUpdate"))
        << "a kept behaviour neither restarts nor misses a frame";
    EXPECT_THAT(journal.of("Home"), ElementsAre("f2 Home.update", "f2 Home.lateUpdate", "f2 Home.onDisable",
                                                "f2 Home.onDestroy"));
}

}  // namespace
