// Input as behaviours read it: raw events between frames become this frame's went-down /
// went-up / held state; a press and release within one frame are seen on two frames, for the
// pointer and the back key, and a back key held over a scene change acts only once.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "WorldFixture.hpp"

namespace {

using core_test::Recorder;
using core_test::WorldFixture;
using engine::Input;

/// What update() saw: "D" went down, "U" went up, "H" held, "-" nothing.
std::string seen(const Input& input) {
    // Letters are added in the fixed order D, U, H, and the expected strings must use it too.
    std::string s;
    if (input.pointerDown()) s += "D";
    if (input.pointerUp()) s += "U";
    if (input.pointerHeld()) s += "H";
    return s.empty() ? "-" : s;
}

// One pointer scenario over three frames. No events come before the third frame, so it shows that
// the edges have cleared and only a held pointer remains.
struct InputCase {
    const char* what;
    std::function<void(Input&)> before;  // raw events before the first frame
    std::function<void(Input&)> between;  // raw events between the first and the second frame
    std::vector<std::string> expected;  // what frames 1, 2 and 3 saw
};

// The fixture already brings the GoogleTest base class, so only the parameter interface is added;
// TestWithParam would bring that base in a second time.
class InputTest : public WorldFixture, public ::testing::WithParamInterface<InputCase> {};

TEST_P(InputTest, FramesSeeTheEdgesOnce) {
    const InputCase& c = GetParam();
    std::vector<std::string> frameStates;
    // The state is read inside update, so it is what a behaviour would see during the frame.
    recorded("reader").on("update", [&](Recorder&) { frameStates.push_back(seen(world.input())); });
    c.before(world.input());
    frames(1);
    c.between(world.input());
    // The first of these frames takes in the events sent between frames, and the second gets none.
    frames(2);
    EXPECT_EQ(frameStates, c.expected) << c.what;
}

// Fills the slot of cases with no events between frames. The test calls that function without a
// check, and calling an empty std::function throws.
void nothing(Input&) {}

INSTANTIATE_TEST_SUITE_P(
    Cases, InputTest,
    ::testing::Values(
        InputCase{"press", [](Input& i) { i.pressPointer(); }, nothing, {"DH", "H", "H"}},
        InputCase{"press then release", [](Input& i) { i.pressPointer(); }, [](Input& i) { i.releasePointer(); },
                  {"DH", "U", "-"}},
        InputCase{"tap within one frame",
                  [](Input& i) {
                      i.pressPointer();
                      i.releasePointer();
                  },
                  nothing, {"DH", "U", "-"}},
        InputCase{"release and press again within one frame", [](Input& i) { i.pressPointer(); },
                  [](Input& i) {
                      i.releasePointer();
                      i.pressPointer();
                  },
                  {"DH", "U", "DH"}},
        InputCase{"held set twice is one press",
                  [](Input& i) {
                      i.setPointerHeld(true);
                      i.setPointerHeld(true);
                  },
                  [](Input& i) { i.setPointerHeld(true); }, {"DH", "H", "H"}},
        InputCase{"held cleared", [](Input& i) { i.setPointerHeld(true); }, [](Input& i) { i.setPointerHeld(false); },
                  {"DH", "U", "-"}},
        // A window under a script syncs its own pointer, not held, before every scripted frame.
        InputCase{"held on over the window sync",
                  [](Input& i) { i.setPointerHeld(true); },
                  [](Input& i) {
                      i.releasePointer();
                      i.setPointerHeld(true);
                  },
                  {"DH", "H", "H"}},
        InputCase{"cleared after the window sync",
                  [](Input& i) { i.setPointerHeld(true); },
                  [](Input& i) {
                      i.releasePointer();
                      i.setPointerHeld(false);
                  },
                  {"DH", "U", "-"}},
        InputCase{"held over a press the window queued",
                  [](Input& i) {
                      i.pressPointer();
                      i.setPointerHeld(true);
                  },
                  nothing, {"DH", "H", "H"}},
        InputCase{"held and cleared within one frame",
                  [](Input& i) {
                      i.setPointerHeld(true);
                      i.setPointerHeld(false);
                  },
                  nothing, {"DU", "-", "-"}}),
    [](const auto& info) {
        std::string name = info.param.what;
        for (char& ch : name) {
            if (ch == ' ') ch = '_';
        }
        return name;
    });

class InputStateTest : public WorldFixture {
protected:
    /// What the back key looked like to update() in each frame: "B" held, "-" not.
    std::vector<std::string> backSeen;
    void readBack() {
        recorded("back reader").on("update", [this](Recorder&) { backSeen.push_back(world.input().backHeld() ? "B" : "-"); });
    }
};

TEST_F(InputStateTest, AQuickBackTapIsHeldForOneFrame) {
    readBack();
    world.input().setBackHeld(true);
    world.input().setBackHeld(false);
    frames(3);
    EXPECT_EQ(backSeen, (std::vector<std::string>{"B", "-", "-"}));
}

TEST_F(InputStateTest, ABackKeyHeldOverASceneChangeActsAgainOnlyAfterItIsLetGo) {
    world.scenes().add("Next", [](engine::World&, std::string_view) { return engine::SceneResult{}; });
    world.input().setBackHeld(true);
    frames(1);
    EXPECT_TRUE(world.input().backHeld());
    ASSERT_TRUE(world.loadSceneNow("Next"));
    readBack();
    frames(2);
    world.input().setBackHeld(false);
    frames(1);
    world.input().setBackHeld(true);
    frames(1);
    EXPECT_EQ(backSeen, (std::vector<std::string>{"-", "-", "-", "B"}));
}

TEST_F(InputStateTest, AUsedBackPressReadsReleasedUntilItIsLetGo) {
    // The first reader closes something with the press; the one after it in the same frame,
    // and every frame while the key stays down, must not see it.
    recorded("panel").on("update", [this](Recorder&) {
        if (world.input().backHeld() && backSeen.size() == 1) world.input().consumeBack();
    });
    readBack();
    frames(1);
    world.input().setBackHeld(true);
    frames(3);
    world.input().setBackHeld(false);
    frames(1);
    world.input().setBackHeld(true);
    frames(1);
    EXPECT_EQ(backSeen, (std::vector<std::string>{"-", "-", "-", "-", "-", "B"}));
}

TEST_F(InputStateTest, APointerHeldThroughASceneChangeIsNoPressOrHoldThere) {
    world.scenes().add("Next", [](engine::World&, std::string_view) { return engine::SceneResult{}; });
    world.input().pressPointer();
    frames(1);
    EXPECT_TRUE(world.input().pointerHeld());
    ASSERT_TRUE(world.loadSceneNow("Next"));
    std::vector<std::string> arrived;
    recorded("arrived").on("update", [&](Recorder&) { arrived.push_back(seen(world.input())); });
    frames(2);
    // Its release is the last scene's too; the next press is this one's.
    world.input().releasePointer();
    frames(1);
    world.input().pressPointer();
    frames(1);
    world.input().releasePointer();
    frames(1);
    EXPECT_EQ(arrived, (std::vector<std::string>{"-", "-", "-", "DH", "U"}));
}

TEST_F(InputStateTest, APressThatArrivedInTheLastScenesFrameIsNotThisScenes) {
    world.scenes().add("Next", [](engine::World&, std::string_view) { return engine::SceneResult{}; });
    frames(1);
    // Pressed after the last frame read its input, still down when the scene changed.
    world.input().pressPointer();
    ASSERT_TRUE(world.loadSceneNow("Next"));
    std::vector<std::string> arrived;
    recorded("arrived").on("update", [&](Recorder&) { arrived.push_back(seen(world.input())); });
    frames(1);
    world.input().releasePointer();
    world.input().pressPointer();
    frames(2);
    EXPECT_EQ(arrived, (std::vector<std::string>{"-", "-", "DH"}));
}

TEST_F(InputStateTest, AScriptedHoldThroughASceneChangeIsHeldThereAsRecorded) {
    world.scenes().add("Next", [](engine::World&, std::string_view) { return engine::SceneResult{}; });
    world.input().setPointerHeld(true);
    frames(1);
    ASSERT_TRUE(world.loadSceneNow("Next"));
    std::vector<std::string> arrived;
    recorded("arrived").on("update", [&](Recorder&) { arrived.push_back(seen(world.input())); });
    world.input().setPointerHeld(true);
    frames(1);
    world.input().setPointerHeld(false);
    frames(1);
    world.input().setPointerHeld(true);
    frames(1);
    EXPECT_EQ(arrived, (std::vector<std::string>{"H", "U", "DH"}));
}

TEST_F(InputStateTest, AStallReplaysOnlyTheLastFewTaps) {
    for (int i = 0; i < 50; ++i) {
        world.input().pressPointer();
        world.input().releasePointer();
    }
    int downs = 0;
    recorded("counter").on("update", [&](Recorder&) { downs += world.input().pointerDown() ? 1 : 0; });
    frames(40);
    EXPECT_EQ(downs, static_cast<int>(engine::Input::maxPending / 2));
    EXPECT_FALSE(world.input().pointerHeld());
}

TEST_F(InputStateTest, BackKeyAndPointerPosition) {
    world.input().pressPointer({120, 340});
    world.input().setBackHeld(true);
    frames(1);
    EXPECT_TRUE(world.input().backHeld());
    EXPECT_EQ(world.input().pointerPosition(), glm::vec2(120, 340));
    // Moving changes the position but does not release the pointer, which is still held at the end
    // of the test.
    world.input().movePointer({5, 6});
    world.input().setBackHeld(false);
    frames(1);
    EXPECT_FALSE(world.input().backHeld());
    EXPECT_EQ(world.input().pointerPosition(), glm::vec2(5, 6));
    EXPECT_TRUE(world.input().pointerHeld());
}

}  // namespace
