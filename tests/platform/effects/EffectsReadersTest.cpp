// The "MeshExplosion" template reader: every member optional and landing in the settings, a
// copy of the template shattering like the original, and a wrong or unknown member failing the
// file with a line naming the member.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "EffectsFixture.hpp"
#include "platform/effects/ExplosionFragments.hpp"
#include "platform/effects/MeshExplosion.hpp"

namespace {

using effects_test::EffectsFixture;
using engine::GameObject;
using engine::MeshExplosion;
using ::testing::HasSubstr;

// Feeds small JSON templates to the world's resources, where the base fixture has already
// registered the component readers, and looks at what comes out. The read helper wraps one
// component entry in a template beside a cube renderer and returns the object, or nullptr with the
// message kept in error. Accepted entries are checked on the component's settings and by exploding
// a copy, while the refused ones run from a table through a fixture that inherits the same helper.
class EffectsReadersTest : public EffectsFixture {
protected:
    /// Reads a template holding a cube and `entry`; the object, or nullptr and `error`.
    GameObject* read(const std::string& entry) {
        // The entry must be one complete JSON object, because the closing brackets are added
        // straight after it. "Block.json" is the name that error messages are expected to quote.
        auto load = world.resources().parseTemplate(
            R"({"name":"Block","components":[{"type":"MeshRenderer","mesh":"cube"},)" + entry + "]}", "Block.json");
        error = load.error;
        return load.ok() ? load.templates.front() : nullptr;
    }
    std::string error;
};

TEST_F(EffectsReadersTest, AbsentMembersKeepTheDefaults) {
    GameObject* o = read(R"({"type":"MeshExplosion"})");
    ASSERT_NE(o, nullptr) << error;
    auto* e = o->getComponent<MeshExplosion>();
    ASSERT_NE(e, nullptr);
    // Comparing with a default-constructed settings object keeps the test valid when a default
    // value changes.
    const engine::MeshExplosionSettings defaults;
    EXPECT_EQ(e->settings.maxFragments, defaults.maxFragments);
    EXPECT_EQ(e->settings.lifetime, defaults.lifetime);
    EXPECT_EQ(e->settings.speed, defaults.speed);
}

TEST_F(EffectsReadersTest, ACopyOfTheTemplateShattersByItsSettings) {
    GameObject* o = read(R"({"type":"MeshExplosion","maxFragments":4,"lifetime":0.5,"speed":7})");
    ASSERT_NE(o, nullptr) << error;
    EXPECT_EQ(o->getComponent<MeshExplosion>()->settings.speed, 7.0f);
    GameObject& copy = world.instantiate(*o);
    copy.broadcastMessage("Explode");
    world.destroy(copy);
    auto* flight = world.findObjectOfType<engine::ExplosionFragments>();
    ASSERT_NE(flight, nullptr) << "the copy answers \"Explode\"";
    // A cube has 12 triangles and would give 12 pieces under a higher cap, so 4 proves that
    // maxFragments was obeyed.
    EXPECT_EQ(flight->fragments().size(), 4u);
    EXPECT_EQ(flight->settings().lifetime, 0.5f);
    // A Ref turns false once its object is destroyed, whereas the plain flight pointer must not be
    // used after the frames below.
    const engine::Ref<GameObject> root = &flight->gameObject();
    // 31 frames of 1/60 s are about 0.517 s, just past the lifetime of 0.5 s.
    frames(31);
    EXPECT_FALSE(root);
}

struct BadEntry {
    const char* entry;
    const char* says;
};

// The base is already a GoogleTest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class BadMeshExplosion : public EffectsReadersTest, public ::testing::WithParamInterface<BadEntry> {};

TEST_P(BadMeshExplosion, FailsTheFileNamingTheMember) {
    EXPECT_EQ(read(GetParam().entry), nullptr);
    EXPECT_THAT(error, HasSubstr("Block.json"));
    EXPECT_THAT(error, HasSubstr(GetParam().says));
}

// 0 and 257 sit just outside the range 1 to 256. Rows that give only the quoted member name leave
// the rest of the message free.
INSTANTIATE_TEST_SUITE_P(
    Entries, BadMeshExplosion,
    ::testing::Values(BadEntry{R"({"type":"MeshExplosion","maxFragments":0})", "\"maxFragments\" must be a whole number from 1 to 256"},
                      BadEntry{R"({"type":"MeshExplosion","maxFragments":257})", "\"maxFragments\""},
                      BadEntry{R"({"type":"MeshExplosion","maxFragments":2.5})", "\"maxFragments\""},
                      BadEntry{R"({"type":"MeshExplosion","lifetime":0})", "\"lifetime\" must be a number"},
                      BadEntry{R"({"type":"MeshExplosion","lifetime":"long"})", "\"lifetime\""},
                      BadEntry{R"({"type":"MeshExplosion","speed":-1})", "\"speed\" must be a number"},
                      BadEntry{R"({"type":"MeshExplosion","colour":"#FF0000"})", "unknown member \"colour\""}));

}  // namespace
