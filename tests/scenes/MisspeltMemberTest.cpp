// One misspelt member in each kind of data file the game reads, and in each reader of it: the
// file fails with exactly one line that names the file, the member's path and the member.
// Left unread, a trigger written "isTriger" lets the body through an obstacle and a level's
// "diamnd" pays the default.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/core/Resources.hpp"
#include "platform/core/World.hpp"
#include "platform/graphics/MaterialLibrary.hpp"
#include "scenes/GameComponentReaders.hpp"
#include "scenes/LevelData.hpp"
#include "scenes/LevelFile.hpp"

namespace {

// Two parameterised suites share one row type: a JSON text and the error line expected for it.
// Template rows pass through the readers registered on a world's resources, while level rows go
// straight to LevelFile::parse. Each test puts the file name it handed over in front of the row's
// line and compares the whole string, so a lost path, a second message or a changed quote fails
// the row.
struct Misspelt {
    const char* text;
    /// The whole error line after the file's name and ": ".
    const char* line;
};

// GoogleTest finds this through argument-dependent lookup, so a failing row shows its JSON instead
// of the struct's raw bytes. It has to stay in the same namespace as the struct.
void PrintTo(const Misspelt& m, std::ostream* out) { *out << m.text; }

class MisspeltTemplateMember : public ::testing::TestWithParam<Misspelt> {
protected:
    // Both members are built before this body runs, so the readers can be registered against the
    // material library. GoogleTest makes a new fixture for each row, which gives every row its own
    // world and registration.
    MisspeltTemplateMember() {
        world.log().setSink({});
        quorbel::GameComponentReaders::registerEveryReader(world.resources(), materials);
    }
    engine::World world;
    engine::MaterialLibrary materials;
};

TEST_P(MisspeltTemplateMember, FailsTheFileWithOneLine) {
    const engine::TemplateLoad load = world.resources().parseTemplate(GetParam().text, "Misspelt.json");
    EXPECT_FALSE(load.ok());
    // For the second row the full text is: Misspelt.json: children[0]: unknown member "postion".
    EXPECT_EQ(load.error, std::string("Misspelt.json: ") + GetParam().line);
}

// A path counts from the template's root: components[0] is the first component, and a member
// inside a nested object adds that object's quoted name, as in the colorOverLifetime row. The
// ObstacleSlide row also holds a correctly spelt "period", which must not be reported.
INSTANTIATE_TEST_SUITE_P(
    EveryReaderFamily, MisspeltTemplateMember,
    ::testing::Values(
        // The template objects themselves.
        Misspelt{R"({"name": "Block", "chidren": []})", R"(unknown member "chidren")"},
        Misspelt{R"({"children": [{"name": "Top", "postion": [0, 1, 0]}]})", R"(children[0]: unknown member "postion")"},
        // Graphics.
        Misspelt{R"({"components": [{"type": "MeshRenderer", "mesh": "cube", "matrial": "Road"}]})",
                 R"(components[0]: unknown member "matrial")"},
        Misspelt{R"({"components": [{"type": "Camera", "fieldOfVeiw": 60}]})", R"(components[0]: unknown member "fieldOfVeiw")"},
        // Effects.
        Misspelt{R"({"components": [{"type": "TrailRenderer", "widht": 0.4}]})", R"(components[0]: unknown member "widht")"},
        Misspelt{R"({"components": [{"type": "ParticleEffect", "colorOverLifetime": {"colorKey": []}}]})",
                 R"(components[0]: "colorOverLifetime": unknown member "colorKey")"},
        Misspelt{R"({"components": [{"type": "MeshExplosion", "lifeTime": 1}]})", R"(components[0]: unknown member "lifeTime")"},
        // Physics.
        Misspelt{R"({"components": [{"type": "BoxCollider", "isTriger": true}]})", R"(components[0]: unknown member "isTriger")"},
        Misspelt{R"({"components": [{"type": "SphereCollider", "radious": 0.5}]})", R"(components[0]: unknown member "radious")"},
        Misspelt{R"({"components": [{"type": "Rigidbody", "useGravaty": false}]})", R"(components[0]: unknown member "useGravaty")"},
        // The game's behaviours.
        Misspelt{R"({"components": [{"type": "SelfRotation", "sped": 90}]})", R"(components[0]: unknown member "sped")"},
        Misspelt{R"({"components": [{"type": "ObstacleSlide", "period": 2, "amplitud": 1}]})",
                 R"(components[0]: unknown member "amplitud")"},
        Misspelt{R"({"components": [{"type": "Explode", "force": 3}]})", R"(components[0]: unknown member "force")"}));

class MisspeltLevelMember : public ::testing::TestWithParam<Misspelt> {};

TEST_P(MisspeltLevelMember, FailsTheFileWithOneLine) {
    quorbel::LevelData level;
    std::string error;
    // The level and the error are out parameters; only the return value and the error are checked,
    // so nothing is said here about what a failed parse leaves in the level.
    EXPECT_FALSE(quorbel::LevelFile::parse(GetParam().text, "Level9.json", level, error));
    EXPECT_EQ(error, std::string("Level9.json: ") + GetParam().line);
}

// Each row carries the same two well-formed anchors, so the misspelt member is what the error has
// to be about.
INSTANTIATE_TEST_SUITE_P(
    EveryPartOfALevel, MisspeltLevelMember,
    ::testing::Values(Misspelt{R"({"anchors": [[0,0,0],[0,0,9]], "diamnd": 40})", R"(unknown member "diamnd")"},
                      Misspelt{R"({"anchors": [[0,0,0],[0,0,9]], "road": {"widht": 5}})", R"(road: unknown member "widht")"},
                      Misspelt{R"({"anchors": [[0,0,0],[0,0,9]], "camera": {"pich": 20}})", R"(camera: unknown member "pich")"},
                      Misspelt{R"({"anchors": [[0,0,0],[0,0,9]], "obstacles": [{"prefab": "Slider", "distance": 3, "phse": 0.5}]})",
                               R"(obstacles[0]: unknown member "phse")"}));

}  // namespace
