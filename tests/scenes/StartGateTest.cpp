// The start gate stands where the body starts: its two cubes open across the road there, in
// the road's direction, on every shipped level that has one and on roads that start away from
// the origin, turned or raised.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/path/BezierPathComponent.hpp"
#include "scenes/LevelFile.hpp"
#include "support/LevelFixture.hpp"

namespace {

// One helper does the measuring for both tests: it compares the body with the start marker, lets
// the gate's cubes settle, then checks their midpoint, their spacing and their direction against
// the road. The first test feeds it the shipped levels that ask for a gate, the second feeds it
// roads built here. A level has to be loaded before the helper is called. Its ASSERTs leave only
// the helper, so the caller carries on with its next level.
class StartGate : public test_support::LevelFixture {
protected:
    /// Lets the cubes settle, then checks them against the body's start and the road there.
    void expectGateAtTheStart(const std::string& what) {
        frames(1, false);
        const glm::vec3 start = world().find("Start")->child(1).transform().position();
        const glm::vec3 bodyStart = body().transform().position();
        // Only x and z are compared, since the body's height need not match the marker's.
        ASSERT_LT(glm::distance(glm::vec2(bodyStart.x, bodyStart.z), glm::vec2(start.x, start.z)), 1e-3f) << what;
        frames(90, false);
        engine::GameObject* gate = world().find("StartGate");
        ASSERT_NE(gate, nullptr) << what;
        const glm::vec3 a = gate->findChild("GateRight")->transform().position();
        const glm::vec3 b = gate->findChild("GateLeft")->transform().position();
        const glm::vec3 middle = (a + b) * 0.5f;
        EXPECT_LT(glm::distance(middle, start), 0.01f) << what << ": the gate opens around the body's start";
        const glm::vec3 across = a - b;
        EXPECT_NEAR(glm::length(across), 5.0f, 0.01f) << what;
        const auto& path = level().pathCreator->path();
        const glm::vec3 road = path.directionAtDistance(0.0f, engine::EndOfPathInstruction::Stop);
        // The dot product of two unit vectors is 0 at a right angle, and 0.01 allows about half a
        // degree. The absolute value makes it irrelevant which cube is on which side.
        EXPECT_LT(std::abs(glm::dot(glm::normalize(across), glm::normalize(road))), 0.01f)
            << what << ": the cubes stand across the road, not along it";
        // The cubes had 90 frames to move with the body standing between them, so a touch would
        // have ended the run by now.
        EXPECT_FALSE(body().isGameOver) << what << ": the gate shut on the body";
    }
};

TEST_F(StartGate, StandsWhereTheBodyStartsOnEveryShippedLevelWithOne) {
    const std::filesystem::path assets = QUORBEL_SOURCE_DIR "/assets";
    const int count = quorbel::GameScenes::shippedLevelCount(assets);
    int gates = 0;
    for (int number = 0; number < count; ++number) {
        quorbel::LevelData data;
        std::string error;
        ASSERT_TRUE(quorbel::LevelFile::load(quorbel::GameScenes::levelFile(assets, number), data, error)) << error;
        if (!data.startGate) continue;
        ++gates;
        loadShippedLevel(number);
        expectGateAtTheStart("Level" + std::to_string(number));
    }
    // If no level file asked for a gate, the loop would check nothing and pass; this count
    // prevents that.
    EXPECT_GT(gates, 0) << "no shipped level has a start gate";
}

struct Road {
    const char* name;
    std::vector<glm::vec3> anchors;
};

TEST_F(StartGate, StandsAtAStartAwayFromTheOrigin) {
    // Each road rules out a different shortcut: a gate fixed at the origin, one turned in quarter
    // steps only, one that ignores height, or one that assumes the road runs toward +Z. The
    // diagonal road climbs equally in x and z, by 42 a step, at a constant height of 4.
    const std::vector<Road> roads = {
        {"moved along +X", {{40, 0, -25}, {100, 0, -25}, {160, 0, -25}}},
        {"turned diagonally and raised", {{-30, 4, 12}, {12, 4, 54}, {54, 4, 96}}},
        {"heading back along -Z", {{5, -2, 80}, {5, -2, 20}, {5, -2, -40}}},
    };
    for (const Road& road : roads) {
        quorbel::LevelData data = straightLevel();
        data.anchors = road.anchors;
        data.startGate = true;
        loadLevel(data);
        expectGateAtTheStart(road.name);
    }
}

}  // namespace
