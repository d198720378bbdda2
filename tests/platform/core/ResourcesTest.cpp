// Template files: fields and components read through registered readers, a folder loaded in
// file-name order, and a bad file failing its whole folder with one line naming the file.
// Fixture files are written into a temporary directory per test.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "WorldFixture.hpp"
#include "platform/core/Ref.hpp"
#include "platform/core/Resources.hpp"
#include "support/TempDir.hpp"

namespace {

using core_test::Recorder;
using core_test::WorldFixture;
using engine::GameObject;
using engine::Ref;
using engine::TemplateLoad;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

/// A behaviour with one field read from the file.
class Mover : public engine::Cloneable<Mover, engine::Behaviour> {
public:
    // Both the default and the reader's fallback are 0, so a Mover entry without "speed" ends at
    // 0, as the Trail child checks.
    float speed = 0.0f;
};

// Each test writes its files below `dir`, which is the resources root, and loads them by paths
// relative to it. The two readers registered in the constructor capture `this`: they note every
// object they touch in `touched`, and Lanes also attaches a Recorder, so a test can tell
// afterwards whether anything of a failed load survived or received calls.
class ResourcesTest : public WorldFixture {
protected:
    ResourcesTest() : dir("core-resources") {
        world.resources().setRoot(dir.path());
        // Reads the way game readers do: a wrong member type throws from the JSON library.
        world.resources().registerComponent("Mover", [this](GameObject& o, const nlohmann::json& f) {
            // The component is added and the object noted before the field is read. When "speed"
            // is "fast" the throw therefore leaves an object that already has its Mover, which the
            // loader has to throw away.
            Mover& m = o.addComponent<Mover>();
            touched.emplace_back(&o);
            // value() falls back to 0 only when the member is missing; a member that is there but
            // isn't a number throws.
            m.speed = f.value("speed", 0.0f);
            // An empty text means the reader succeeded; a text with something in it fails the file
            // and becomes part of the error line.
            return std::string();
        });
        // Checks its member itself and says what is wrong.
        world.resources().registerComponent("Lanes", [this](GameObject& o, const nlohmann::json& f) {
            touched.emplace_back(&o);
            // Added before the check on purpose of the bad-file cases: if the rejected object
            // stayed in the world, its Recorder would write to the journal.
            o.addComponent<Recorder>(journal);
            // contains() has to come first, because operator[] on a const JSON object must not be
            // asked for a missing key. An integer such as 3 passes; "two" and 3.5 do not.
            if (!f.contains("lanes") || !f["lanes"].is_number_integer()) {
                return std::string("\"lanes\" must be a whole number");
            }
            return std::string();
        });
    }

    // Creates the folders on the way and replaces a file that already exists, which the bad-file
    // test uses to repair b.json. The stream is a temporary, so the file is closed and complete
    // when this returns.
    void write(const std::string& relative, const std::string& text) {
        const auto path = dir / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    // Keeps the order of `load.templates`, so comparing with ElementsAre checks the load order
    // too.
    std::vector<std::string> names(const TemplateLoad& load) {
        std::vector<std::string> out;
        for (GameObject* t : load.templates) out.push_back(t->name());
        return out;
    }

    test_support::TempDir dir;
    /// Every object a reader added a component to.
    std::vector<Ref<GameObject>> touched;
};

// `quorbel --assets assets`, run from the project folder.
TEST_F(ResourcesTest, ARelativeRootLoadsItsFolders) {
    write("Prefabs/a.json", R"({"name": "A"})");
    // The working directory belongs to the whole process. It is put back right after the load and
    // before the checks, so that other tests don't run from the temporary folder's parent.
    const std::filesystem::path cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir.path().parent_path());
    // Only the last part of the path, so it can be resolved solely through the working directory
    // set above.
    world.resources().setRoot(dir.path().filename());
    const TemplateLoad load = world.resources().loadAll("Prefabs");
    std::filesystem::current_path(cwd);
    EXPECT_TRUE(load.ok()) << load.error;
    EXPECT_THAT(names(load), ElementsAre("A"));
}

TEST_F(ResourcesTest, ReadsFieldsComponentsAndChildren) {
    write("Prefabs/gold.json", R"({
        "name": "Gold", "tag": "Player", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": 2,
        "components": [ { "type": "Mover", "speed": 4.5 } ],
        "children": [
            { "name": "Trail", "position": [0, 0, -1], "active": false, "components": [ { "type": "Mover" } ] },
            { "scale": [1, 2, 3] }
        ]
    })");
    const TemplateLoad load = world.resources().loadTemplate("Prefabs/gold.json");
    ASSERT_TRUE(load.ok()) << load.error;
    ASSERT_EQ(load.templates.size(), 1u);
    GameObject& gold = *load.templates[0];
    EXPECT_TRUE(gold.isTemplate());
    EXPECT_EQ(gold.name(), "Gold");
    EXPECT_EQ(gold.tag(), "Player");
    EXPECT_EQ(gold.transform().localPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(gold.transform().localScale(), glm::vec3(2));
    // A turn of 90 degrees about Y takes the forward axis +Z to +X, so (0, 0, 1) becomes (1, 0, 0)
    // up to float rounding.
    const glm::vec3 forward = gold.transform().forward();
    EXPECT_NEAR(forward.x, 1.0f, 1e-5f);
    EXPECT_NEAR(forward.z, 0.0f, 1e-5f);
    ASSERT_NE(gold.getComponent<Mover>(), nullptr);
    EXPECT_FLOAT_EQ(gold.getComponent<Mover>()->speed, 4.5f);
    ASSERT_EQ(gold.childCount(), 2u);
    EXPECT_EQ(gold.child(0).name(), "Trail");
    EXPECT_FALSE(gold.child(0).activeSelf());
    EXPECT_FLOAT_EQ(gold.child(0).getComponent<Mover>()->speed, 0.0f);
    // The second child has no name in the file and gets one from its index in the list, counted
    // from 0.
    EXPECT_EQ(gold.child(1).name(), "child1");
    EXPECT_EQ(gold.child(1).transform().localScale(), glm::vec3(1, 2, 3));

    // The values read from the file must also reach copies: the Mover's speed through cloning, and
    // the inactive flag of a child.
    GameObject& copy = world.instantiate(gold);
    EXPECT_FLOAT_EQ(copy.getComponent<Mover>()->speed, 4.5f);
    EXPECT_FALSE(copy.child(0).activeSelf());
}

TEST_F(ResourcesTest, LoadsAFolderInFileNameOrderOnce) {
    // Written in an order that differs from the expected one. Names compare as text, not as
    // numbers, so "10" comes before "2", and digits come before letters. The empty objects have no
    // name and take the file name without its extension.
    for (const char* file : {"b.json", "a.json", "2.json", "10.json"}) write(std::string("Skins/") + file, "{}");
    write("Skins/notes.txt", "not a template");
    // A folder whose own name ends in .json: it must neither be read as a template nor be searched
    // for more files.
    write("Skins/sub.json/inner.json", "{}");
    const TemplateLoad load = world.resources().loadAll("Skins");
    ASSERT_TRUE(load.ok()) << load.error;
    EXPECT_THAT(names(load), ElementsAre("10", "2", "a", "b"));
    const TemplateLoad again = world.resources().loadAll("Skins");
    // The lists hold pointers, so equality means the second call gave back the very same objects
    // rather than new ones that look alike.
    EXPECT_EQ(again.templates, load.templates) << "a folder is loaded once";
}

// One way to break b.json. `what` also becomes the test's name, and `reason` has to appear in the
// error next to the file name.
struct BadFile {
    const char* what;
    const char* text;
    const char* reason;  // a piece of the error line
};

class BadFileTest : public ResourcesTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadFileTest, FailsTheWholeFolderWithOneLineNamingTheFile) {
    const BadFile& c = GetParam();
    // Sorts before b.json, so its objects exist by the time b.json fails and have to be taken
    // back. It uses both readers, which gives `touched` entries to check in every case.
    write("Obstacles/a.json", R"({ "components": [ { "type": "Lanes", "lanes": 3 }, { "type": "Mover" } ] })");
    write("Obstacles/b.json", c.text);
    write("Obstacles/c.json", R"({ "components": [ { "type": "Mover" } ] })");

    const TemplateLoad load = world.resources().loadAll("Obstacles");
    EXPECT_FALSE(load.ok()) << c.what;
    EXPECT_TRUE(load.templates.empty());
    EXPECT_THAT(load.error, HasSubstr("b.json"));
    EXPECT_THAT(load.error, HasSubstr(c.reason));
    EXPECT_THAT(load.error, Not(HasSubstr("\n")));
    // A Ref turns false once its object is destroyed, so this covers the good a.json as well as
    // objects of b.json that were only half read.
    for (const auto& ref : touched) EXPECT_FALSE(ref) << "nothing of the folder may stay loaded";
    // The frame loop must not trip over what was thrown away.
    frames(2);
    EXPECT_TRUE(journal.lines().empty());

    // Once the file is fixed the folder loads.
    write("Obstacles/b.json", "{}");
    // A failed load must not be remembered the way a good one is: this second call has to read the
    // files again, a.json and c.json included.
    const TemplateLoad fixed = world.resources().loadAll("Obstacles");
    ASSERT_TRUE(fixed.ok()) << fixed.error;
    EXPECT_THAT(names(fixed), ElementsAre("a", "b", "c"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadFileTest,
    ::testing::Values(
        BadFile{"bad JSON", R"({ "name": "x", )", "not valid JSON"},
        BadFile{"not an object", "[1, 2, 3]", "must be an object"},
        BadFile{"unknown component", R"({ "components": [ { "type": "Rocket" } ] })",
                "unknown component type \"Rocket\""},
        BadFile{"component without type", R"({ "components": [ { "speed": 1 } ] })", "components[0]: needs a \"type\""},
        BadFile{"components not a list", R"({ "components": { "type": "Mover" } })", "\"components\" must be a list"},
        BadFile{"position not numbers", R"({ "position": "up" })", "\"position\" must be one or three numbers"},
        BadFile{"scale of two", R"({ "scale": [1, 2] })", "\"scale\" must be one or three numbers"},
        // A finite double with no float: it would be stored as infinity.
        BadFile{"position beyond floats", R"({ "position": [0, 1e300, 0] })", "\"position\" must be one or three numbers"},
        BadFile{"scale beyond floats", R"({ "scale": -1e39 })", "\"scale\" must be one or three numbers"},
        BadFile{"active not a flag", R"({ "active": 1 })", "\"active\" must be true or false"},
        BadFile{"tag not a text", R"({ "tag": 3 })", "\"tag\" must be a text"},
        BadFile{"bad child", R"({ "children": [ {}, { "rotation": [0, "x", 0] } ] })", "children[1]: \"rotation\""},
        BadFile{"reader says why", R"({ "components": [ { "type": "Mover" }, { "type": "Lanes", "lanes": "two" } ] })",
                "components[1]: \"lanes\" must be a whole number"},
        BadFile{"member of the wrong type", R"({ "components": [ { "type": "Mover", "speed": "fast" } ] })",
                "components[0]"}),
    [](const auto& info) {
        // gtest accepts only letters, digits and underscores in a parameter's name, so "bad JSON"
        // becomes "bad_JSON". The names must also differ from one another.
        std::string name = info.param.what;
        for (char& ch : name) {
            if (ch == ' ') ch = '_';
        }
        return name;
    });

TEST_F(ResourcesTest, ChildrenNestedTooDeepFailWithALineInsteadOfOverflowingTheStack) {
    constexpr int depth = 100000;
    std::string text;
    // Every level opens an object with a one-element list and is closed again below; two levels
    // would give {"children":[{"children":[{}]}]}. The text is valid JSON, so the failure has to
    // come from the depth and not from the syntax.
    for (int i = 0; i < depth; ++i) text += R"({"children":[)";
    text += "{}";
    for (int i = 0; i < depth; ++i) text += "]}";
    // Parses text directly, without a file; the second argument is the name that the error line
    // starts with.
    const TemplateLoad load = world.resources().parseTemplate(text, "Deep.json");
    EXPECT_FALSE(load.ok());
    EXPECT_THAT(load.error, HasSubstr("Deep.json: "));
    EXPECT_THAT(load.error, HasSubstr("nested"));
    EXPECT_THAT(load.error, Not(HasSubstr("\n")));
}

TEST_F(ResourcesTest, MissingFolderOrFileIsAnErrorNamingIt) {
    const TemplateLoad folder = world.resources().loadAll("Nowhere");
    EXPECT_FALSE(folder.ok());
    EXPECT_THAT(folder.error, HasSubstr("Nowhere"));
    const TemplateLoad file = world.resources().loadTemplate("Prefabs/missing.json");
    EXPECT_FALSE(file.ok());
    EXPECT_THAT(file.error, HasSubstr("missing.json"));
}

}  // namespace
