// Input as behaviours read it: raw events between frames become this frame's went-down /
// went-up / held state, including a press and release within one frame.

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
                      // Both events arrive before frame 1, so it reports both edges though the
                      // pointer is no longer held: DU without H. A comparison of held states
                      // between frames would miss the tap.
                      i.pressPointer();
                      i.releasePointer();
                  },
                  nothing, {"DU", "-", "-"}},
        InputCase{"release and press again within one frame", [](Input& i) { i.pressPointer(); },
                  [](Input& i) {
                      // The pointer is held both before and after this pair, yet frame 2 must
                      // report up and down as well as held: DUH.
                      i.releasePointer();
                      i.pressPointer();
                  },
                  {"DH", "DUH", "H"}},
        InputCase{"held set twice is one press",
                  [](Input& i) {
                      // Setting the state it already has makes no new edge, so frame 1 sees one
                      // press and the repeat before frame 2 leaves just H.
                      i.setPointerHeld(true);
                      i.setPointerHeld(true);
                  },
                  [](Input& i) { i.setPointerHeld(true); }, {"DH", "H", "H"}},
        InputCase{"held cleared", [](Input& i) { i.setPointerHeld(true); }, [](Input& i) { i.setPointerHeld(false); },
                  {"DH", "U", "-"}}),
    [](const auto& info) {
        std::string name = info.param.what;
        // GoogleTest takes only letters, digits and underscores in these names, so spaces are
        // replaced. The descriptions must also stay unique, since each one names a test.
        for (char& ch : name) {
            if (ch == ' ') ch = '_';
        }
        return name;
    });

class InputStateTest : public WorldFixture {};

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
