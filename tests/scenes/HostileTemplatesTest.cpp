// Template files that every reader the game registers must refuse with its one line naming the
// file, as it refuses any other wrong member:
// - numbers a float field can't hold: JSON numbers are doubles, and a finite one such as 1e300
//   turned into a float is infinite; one infinite position, size or speed spreads NaN through
//   everything near it. The largest numbers that do fit still load;
// - names that hold a line break: the error quotes what was wrong, and quoted as it is the one
//   line would become two.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Resources.hpp"
#include "platform/core/World.hpp"
#include "platform/graphics/MaterialLibrary.hpp"
#include "scenes/GameComponentReaders.hpp"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class HostileTemplates : public ::testing::TestWithParam<const char*> {
protected:
    HostileTemplates() {
        // Every reader, registered the way the game's session does.
        quorbel::GameComponentReaders::registerEveryReader(world.resources(), materials);
    }

    /// Parses `text` with every `%` replaced by `stand`.
    engine::TemplateLoad parse(std::string text, const std::string& stand) {
        for (std::size_t at = text.find('%'); at != std::string::npos; at = text.find('%', at + stand.size())) {
            text.replace(at, 1, stand);
        }
        return world.resources().parseTemplate(text, "Hostile.json");
    }

    void expectOneLineNamingTheFile(const engine::TemplateLoad& load, const std::string& stand) {
        EXPECT_FALSE(load.ok()) << GetParam() << " with " << stand;
        EXPECT_THAT(load.error, HasSubstr("Hostile.json: "));
        EXPECT_THAT(load.error, Not(HasSubstr("\n"))) << GetParam() << " with " << stand;
    }

    engine::World world;
    engine::MaterialLibrary materials;
};

class NumbersBeyondFloats : public HostileTemplates {};

TEST_P(NumbersBeyondFloats, FailTheFileWithOneLine) {
    for (const char* number : {"1e300", "-3.5e38"}) expectOneLineNamingTheFile(parse(GetParam(), number), number);
}

TEST_P(NumbersBeyondFloats, TheLargestFloatStillLoads) {
    const auto load = parse(GetParam(), "3.4e38");
    EXPECT_TRUE(load.ok()) << load.error;
}

INSTANTIATE_TEST_SUITE_P(
    EveryReaderWithoutItsOwnRange, NumbersBeyondFloats,
    ::testing::Values(R"({"components": [{"type": "BoxCollider", "size": [1, %, 1]}]})",
                      R"({"components": [{"type": "BoxCollider", "center": [%, 0, 0]}]})",
                      R"({"components": [{"type": "SphereCollider", "radius": %}]})",
                      R"({"components": [{"type": "SphereCollider", "friction": %}]})",
                      R"({"components": [{"type": "Rigidbody", "mass": %}]})",
                      R"({"components": [{"type": "SelfRotation", "speed": %}]})",
                      R"({"components": [{"type": "RotateFan", "rotation": %}]})",
                      R"({"components": [{"type": "ObstacleSlide", "amplitude": %, "period": 1}]})",
                      R"({"components": [{"type": "ObstacleSwing", "speed": %, "period": 1}]})"));

class NamesWithALineBreak : public HostileTemplates {};

TEST_P(NamesWithALineBreak, AreQuotedWithoutBreakingTheLine) {
    // The JSON escape \n is a real line break in the name once the file is read.
    expectOneLineNamingTheFile(parse(GetParam(), "Open\\nDoor"), "a line break");
}

INSTANTIATE_TEST_SUITE_P(
    EveryErrorThatQuotesTheFile, NamesWithALineBreak,
    ::testing::Values(R"({"components": [{"type": "%"}]})",
                      R"({"components": [{"type": "MeshRenderer", "mesh": "%"}]})",
                      R"({"components": [{"type": "MeshRenderer", "mesh": "cube", "%": 1}]})"));

}  // namespace
