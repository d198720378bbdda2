// Level files: what a good one gives, and the one clear line a bad one gives.

#include <gtest/gtest.h>

#include "scenes/LevelFile.hpp"
#include "scenes/LevelScene.hpp"
#include "services/GameScenes.hpp"

namespace {

using quorbel::LevelData;
using quorbel::LevelFile;

TEST(LevelFile, ReadsEveryPart) {
    LevelData level;
    std::string error;
    ASSERT_TRUE(LevelFile::parse(R"({"diamonds": 35, "road": {"width": 5, "thickness": 0.4, "tiling": 0.5, "spacing": 0.3,
                                           "stretches": [[10, 5], [14, 3.5], [20, 3.5], [20, 6]]},
        "anchors": [[0,0,0],[1,0,20],[0,0,40]],
        "camera": {"offset": [0, 6, -8], "pitch": 25, "smoothSpeed": 4},
        "obstacles": [{"prefab": "Slider", "distance": 12.5, "offset": -1, "speed": 1.5, "phase": 0.25}]})",
                                 "test", level, error))
        << error;
    EXPECT_EQ(level.diamonds, 35);
    EXPECT_EQ(level.roadWidth, 5.0f);
    // Two stretches may start at the same distance: [20, 3.5] followed by [20, 6] is kept as two
    // entries in file order, so the order check refuses only a step backwards.
    EXPECT_EQ(level.roadStretches, (std::vector<glm::vec2>{{10, 5}, {14, 3.5f}, {20, 3.5f}, {20, 6}}));
    EXPECT_EQ(level.anchors.size(), 3u);
    EXPECT_EQ(level.cameraOffset, glm::vec3(0, 6, -8));
    // This one is an ASSERT because the lines below index obstacles[0], which would read past the
    // end of an empty vector.
    ASSERT_EQ(level.obstacles.size(), 1u);
    EXPECT_EQ(level.obstacles[0].prefab, "Slider");
    EXPECT_EQ(level.obstacles[0].distance, 12.5f);
    EXPECT_EQ(level.obstacles[0].offset, -1.0f);
    EXPECT_EQ(level.obstacles[0].phase, 0.25f);
}

// One row of the table: a whole level file as text, and a fragment its error must contain. A
// fragment leaves the rest of the wording free to change.
struct BadLevel {
    const char* text;
    const char* says;
};

class BadLevels : public ::testing::TestWithParam<BadLevel> {};

TEST_P(BadLevels, FailWithOneLineNamingTheFileAndTheFault) {
    LevelData level;
    // No row supplies 77, so a parse that stored a default or a parsed value before failing would
    // show up in the last check.
    level.diamonds = 77;
    std::string error;
    EXPECT_FALSE(LevelFile::parse(GetParam().text, "Level9.json", level, error));
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // the file name further along the line would not pass.
    EXPECT_EQ(error.rfind("Level9.json: ", 0), 0u) << error;
    EXPECT_NE(error.find(GetParam().says), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
    EXPECT_EQ(level.diamonds, 77) << "a bad file must not half-fill the level";
}

// Most rows break one thing in an otherwise good road of 9 units, whose finish stands at 9 - 4 =
// 5, so that the error can only be about that one thing. Indexes in the messages count from zero:
// in [[5, 4], [2, 4]] the second stretch starts before the first, and stretches[1] is blamed.
// 1e999 overflows even a double and fails as JSON, while 1e300 parses and has to be caught by the
// reader's own range check.
INSTANTIATE_TEST_SUITE_P(
    Table, BadLevels,
    ::testing::Values(BadLevel{"{", "not valid JSON"}, BadLevel{"[]", "JSON object"},
                      BadLevel{R"({"anchors": [[0,0,0]]})", "anchors"},
                      BadLevel{R"({"anchors": [[0,0,0],[0,0,"x"]]})", "anchors[1]"},
                      BadLevel{R"({"anchors": [[0,0,0],[0,0,1e999]]})", "not valid JSON"},
                      BadLevel{R"({"anchors": [[0,0,0],[0,0,9]], "road": {"width": -1}})", "width"},
                      BadLevel{R"({"anchors": [[0,0,0],[0,0,9]], "obstacles": [{"distance": 3}]})", "prefab"},
                      // Stretches: pairs, in order along the road, of widths the road can take.
                      BadLevel{R"({"anchors": [[0,0,0],[0,0,9]], "road": {"stretches": 4}})", "road: \"stretches\" must be"},
                      BadLevel{R"({"anchors": [[0,0,0],[0,0,9]], "road": {"stretches": [[1, 4, 0]]}})", "stretches[0]"},
                      BadLevel{R"({"anchors": [[0,0,0],[0,0,9]], "road": {"stretches": [[5, 4], [2, 4]]}})", "stretches[1]"},
                      BadLevel{R"({"anchors": [[0,0,0],[0,0,9]], "road": {"stretches": [[5, 0.1]]}})", "stretches[0]"},
                      BadLevel{R"({"anchors": [[0,0,0],[0,0,9]], "obstacles": [{"prefab": "../../etc/passwd", "distance": 3}]})",
                               "plain template name"},
                      BadLevel{R"({"anchors": [[0,0,0],[0,0,9]], "obstacles": [{"prefab": "Slider"}]})", "distance"},
                      BadLevel{R"({"anchors": [[0,0,0],[0,0,9]], "diamonds": 2.5})", "diamonds"},
                      BadLevel{R"({"anchors": [[0,0,0],[0,0,9]], "camera": {"offset": [1,2]}})", "offset"},
                      // Finite doubles that no float holds: read as infinity they would wreck the path.
                      BadLevel{R"({"anchors": [[0,0,0],[0,0,1e300]]})", "anchors[1]"},
                      BadLevel{R"({"anchors": [[0,0,0],[0,0,9]], "camera": {"offset": [0,1e300,0]}})", "offset"},
                      // So far out that floats can't tell neighbouring anchors apart.
                      BadLevel{R"({"anchors": [[1e30,0,0],[1e30,0,9]]})", "anchors[0]"},
                      // The name goes into the error line when no template has it.
                      BadLevel{R"({"anchors": [[0,0,0],[0,0,9]], "obstacles": [{"prefab": "Sli\nder", "distance": 3}]})",
                               "plain template name"},
                      // A road of millions of points: seconds of loading for nothing playable.
                      BadLevel{R"({"anchors": [[0,0,0],[0,0,90000],[0,0,-90000]]})", "too long"},
                      // Content the game would play wrong: the same point twice in a row,
                      BadLevel{R"({"anchors": [[0,0,0],[0,0,4],[0,0,4],[0,0,9]]})", "anchors[2] is the same point as anchors[1]"},
                      // a road whose finish would stand at its start (6 units is the least: 2 to run and 4 of glide),
                      BadLevel{R"({"anchors": [[0,0,0],[0,0,5.5]]})", "too short to hold the start and the finish"},
                      // and an obstacle past the finish (at 5 on this road), which would stand in the glide.
                      BadLevel{R"({"anchors": [[0,0,0],[0,0,9]], "obstacles": [{"prefab": "Slider", "distance": 3},
                                  {"prefab": "Slider", "distance": 5.5}]})",
                               "obstacles[1]: \"distance\" 5.50 is beyond the finish at 5.00"}));

// A road of 6.1 units has its finish at 6.1 - 4 = 2.1, just beyond the obstacle at 2.
TEST(LevelFile, TakesTheShortestRoadAndAnObstacleRightBeforeTheFinish) {
    LevelData level;
    std::string error;
    ASSERT_TRUE(LevelFile::parse(R"({"anchors": [[0,0,0],[0,0,6.1]], "obstacles": [{"prefab": "Slider", "distance": 2}]})",
                                 "test", level, error))
        << error;
    // Here the finish is at 5, so 4.99 is accepted where the table's 5.5 is refused.
    ASSERT_TRUE(LevelFile::parse(R"({"anchors": [[0,0,0],[0,0,9]], "obstacles": [{"prefab": "Slider", "distance": 4.99}]})",
                                 "test", level, error))
        << error;
}

// The limits themselves are accepted. Spacing needs two files: the first road is about 141,421
// units long, some 28,000 points at spacing 5 but about 2.8 million at 0.05, so the fine spacing
// is tried on a road of 9 units.
TEST(LevelFile, TakesTheEndsOfEachRange) {
    LevelData level;
    std::string error;
    ASSERT_TRUE(LevelFile::parse(R"({"anchors": [[-100000,0,0],[0,0,100000]],
        "road": {"width": 0.5, "thickness": 0.05, "spacing": 5}, "camera": {"pitch": -89}})",
                                 "test", level, error))
        << error;
    ASSERT_TRUE(LevelFile::parse(R"({"anchors": [[0,0,0],[0,0,9]], "road": {"spacing": 0.05}})", "test", level, error))
        << error;
    // The f matters: 0.05 has no exact binary form, and the float compared with the double 0.05
    // would differ.
    EXPECT_EQ(level.pathSpacing, 0.05f);
}

TEST(LevelFile, MissingFileNamesIt) {
    LevelData level;
    std::string error;
    // Unlike parse, load takes a path, and the error must carry that path in full.
    EXPECT_FALSE(LevelFile::load("/nonexistent/Level3.json", level, error));
    EXPECT_NE(error.find("/nonexistent/Level3.json"), std::string::npos);
}

// The result is an optional, so level 0 stays distinct from a name that holds no number.
TEST(LevelScene, NumbersOnlyFromPlainDecimalNames) {
    EXPECT_EQ(quorbel::GameScenes::levelNumber("Level0"), 0);
    EXPECT_EQ(quorbel::GameScenes::levelNumber("Level44"), 44);
    // A lenient conversion such as std::stoi would accept a sign, a leading space or trailing
    // letters after the prefix, so each of those has a name here.
    for (const char* name : {"Level", "Level-1", "Level+1", "Level1a", "level1", "Level 1", "LevelSelect"}) {
        EXPECT_FALSE(quorbel::GameScenes::levelNumber(name).has_value()) << name;
    }
}

}  // namespace
