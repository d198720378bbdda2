// Template readers of the graphics components: every member lands in its field, and a wrong
// or unknown member fails the file with a line naming the file, the entry and the member.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "GraphicsFixture.hpp"
#include "platform/core/HtmlColor.hpp"
#include "platform/effects/ParticleEffect.hpp"
#include "platform/effects/TrailRenderer.hpp"
#include "platform/graphics/Camera.hpp"
#include "platform/graphics/Material.hpp"
#include "platform/graphics/MeshRenderer.hpp"
#include "platform/graphics/Primitives.hpp"

namespace {

using engine::GameObject;
using graphics_test::GraphicsFixture;
using ::testing::HasSubstr;

// Adds a one-component template reader to the graphics fixture. The member tests and the error
// tests below both go through read(), so they exercise the same parsing path.
class GraphicsReadersTest : public GraphicsFixture {
protected:
    /// Reads a template holding `entry` as its one component; the object, or nullptr and `error`.
    GameObject* read(const std::string& entry) {
        // The entry must be a complete JSON object. As it is the sole element of the list, a
        // failure in it is reported at components[0] of Thing.json, which the error tests rely on.
        auto load = world.resources().parseTemplate(R"({"name":"Thing","components":[)" + entry + "]}", "Thing.json");
        // Overwritten by each call, so it speaks for the latest read alone.
        error = load.error;
        return load.ok() ? load.templates.front() : nullptr;
    }
    // The message of the last read(), streamed into the null checks so that a failed parse shows
    // its reason.
    std::string error;
};

TEST_F(GraphicsReadersTest, MeshRendererTakesItsMeshSizesAndMaterial) {
    GameObject* o = read(R"({"type":"MeshRenderer","mesh":"torus","majorRadius":0.6,"minorRadius":0.05,
                            "segments":40,"sides":10,"material":"Ring","castShadows":false})");
    ASSERT_NE(o, nullptr) << error;
    auto* r = o->getComponent<engine::MeshRenderer>();
    ASSERT_NE(r, nullptr);
    // Primitives shares one mesh per set of settings, so equal pointers show that all four sizes
    // arrived. One wrong value would have given another mesh.
    EXPECT_EQ(r->mesh, engine::Primitives::torus({.majorRadius = 0.6f, .minorRadius = 0.05f, .segments = 40, .sides = 10}));
    // With no colour in the entry, the renderer uses the library's own material rather than a
    // copy. material() gives a raw pointer, hence the get().
    EXPECT_EQ(r->material(), materials->get("Ring").get());
    EXPECT_FALSE(r->castShadows);

    // The second entry leaves out the material and the shadow flag, so the checks below cover
    // their defaults: the library's "Default" material, and shadows on.
    GameObject* box = read(R"({"type":"MeshRenderer","mesh":"cube","size":[0.8,0.45,1]})");
    ASSERT_NE(box, nullptr) << error;
    auto* b = box->getComponent<engine::MeshRenderer>();
    EXPECT_EQ(b->mesh, engine::Primitives::cube({.size = {0.8f, 0.45f, 1.0f}}));
    EXPECT_EQ(b->material(), materials->get("Default").get());
    EXPECT_TRUE(b->castShadows);
}

TEST_F(GraphicsReadersTest, CameraTakesItsSettings) {
    GameObject* o = read(R"({"type":"Camera","backgroundColor":"#5CDB95","fieldOfView":40,"nearClip":0.1,"farClip":500})");
    ASSERT_NE(o, nullptr) << error;
    auto* c = o->getComponent<engine::Camera>();
    ASSERT_NE(c, nullptr);
    // The parse result is dereferenced because it may hold no colour; this literal is a valid one.
    EXPECT_EQ(c->backgroundColor, *engine::parseHtmlColor("#5CDB95"));
    EXPECT_EQ(c->fieldOfView, 40.0f);
    // Exact comparison works because the value is stored and not computed: 0.1 in the text and
    // 0.1f here round to the same float.
    EXPECT_EQ(c->nearClip, 0.1f);
    EXPECT_EQ(c->farClip, 500.0f);
}

TEST_F(GraphicsReadersTest, TrailTakesItsSettings) {
    GameObject* o = read(R"({"type":"TrailRenderer","material":"PlayerTrail","width":0.3,"endWidth":0.1,"time":0.5,"emitting":false})");
    ASSERT_NE(o, nullptr) << error;
    auto* t = o->getComponent<engine::TrailRenderer>();
    ASSERT_NE(t, nullptr);
    // A trail holds the shared pointer itself, so this compares it directly with the library's.
    EXPECT_EQ(t->material, materials->get("PlayerTrail"));
    EXPECT_EQ(t->width, 0.3f);
    EXPECT_EQ(t->endWidth, 0.1f);
    EXPECT_EQ(t->time, 0.5f);
    EXPECT_FALSE(t->emitting);
}

TEST_F(GraphicsReadersTest, ParticleEffectTakesItsSettingsAndGradient) {
    GameObject* o = read(R"({"type":"ParticleEffect","material":"Spark","emissionRate":80,"lifetime":0.4,"startSize":0.1,
        "startSpeed":2,"startColor":"#FFBF0F","maxParticles":50,
        "colorOverLifetime":{"colorKeys":[{"color":"#FFFFFF","time":0},{"color":"#000000","time":1}],
                             "alphaKeys":[{"alpha":1,"time":0},{"alpha":0,"time":1}]}})");
    ASSERT_NE(o, nullptr) << error;
    auto* p = o->getComponent<engine::ParticleEffect>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->material, materials->get("Spark"));
    EXPECT_EQ(p->emissionRate, 80.0f);
    EXPECT_EQ(p->lifetime, 0.4f);
    EXPECT_EQ(p->startSize, 0.1f);
    EXPECT_EQ(p->startSpeed, 2.0f);
    EXPECT_EQ(p->startColor, *engine::parseHtmlColor("#FFBF0F"));
    EXPECT_EQ(p->maxParticles, 50);
    // The entry has no switch of its own for this; giving a colorOverLifetime object is what turns
    // it on.
    EXPECT_TRUE(p->colorOverLifetimeEnabled);
    EXPECT_EQ(p->colorOverLifetime.colorKeys().size(), 2u);
    // Halfway from white to black gives 0.5, and halfway from alpha 1 to 0 gives 0.5 as well, so
    // one sample shows that both key lists were read.
    const engine::Color mid = p->colorOverLifetime.evaluate(0.5f);
    EXPECT_NEAR(mid.x, 0.5f, 1e-5f);
    EXPECT_NEAR(mid.w, 0.5f, 1e-5f);
}

// The counterpart of the test above: an entry with nothing but its type is valid, and the gradient
// stays switched off.
TEST_F(GraphicsReadersTest, ParticleEffectWithoutGradientLeavesItOff) {
    GameObject* o = read(R"({"type":"ParticleEffect"})");
    ASSERT_NE(o, nullptr) << error;
    EXPECT_FALSE(o->getComponent<engine::ParticleEffect>()->colorOverLifetimeEnabled);
}

// A component entry that must be refused, with the part of the message that follows the file and
// entry prefix.
struct BadEntry {
    const char* entry;
    const char* error;
};

// Shows the JSON text in a failure, as these rows have no names.
void PrintTo(const BadEntry& e, std::ostream* out) { *out << e.entry; }

// Takes the parameter through WithParamInterface because the fixture already derives from Test;
// TestWithParam would bring in a second Test base.
class GraphicsReaderErrors : public GraphicsReadersTest, public ::testing::WithParamInterface<BadEntry> {};

// GoogleTest builds a new fixture for each row, so every bad entry is parsed in a fresh world and
// one failure can't affect the next.
TEST_P(GraphicsReaderErrors, NameTheFileEntryAndMember) {
    // This must run before the message check, since read() is what fills in error. A refused entry
    // yields no object at all.
    EXPECT_EQ(read(GetParam().entry), nullptr);
    // For the teapot row the full text sought is: Thing.json: components[0]: unknown mesh
    // "teapot". A substring match lets a message run on, for example with a range after "must be a
    // number".
    EXPECT_THAT(error, HasSubstr(std::string("Thing.json: components[0]: ") + GetParam().error));
}

// Which members are known depends on the mesh: radius is refused on a cube as unknown, but on a
// sphere it is checked for its range. Errors inside a gradient add their own path with an index
// from zero, so the second colour key is colorKeys[1]. That row also shows that short colours such
// as #FFF pass, as the complaint is about the time.
INSTANTIATE_TEST_SUITE_P(Table, GraphicsReaderErrors, ::testing::Values(
    BadEntry{R"({"type":"MeshRenderer","mesh":"teapot"})", R"(unknown mesh "teapot")"},
    BadEntry{R"({"type":"MeshRenderer"})", R"(needs a "mesh")"},
    BadEntry{R"({"type":"MeshRenderer","mesh":7})", R"("mesh" must be a text)"},
    BadEntry{R"({"type":"MeshRenderer","mesh":"cube","radius":0.5})", R"(unknown member "radius")"},
    BadEntry{R"({"type":"MeshRenderer","mesh":"sphere","radius":-1})", R"("radius" must be a number from 0 to 1000)"},
    BadEntry{R"({"type":"MeshRenderer","mesh":"sphere","segments":2})", R"("segments" must be a whole number from 3 to 256)"},
    BadEntry{R"({"type":"MeshRenderer","mesh":"cube","size":[1,1]})", R"("size" must be one or three numbers)"},
    BadEntry{R"({"type":"MeshRenderer","mesh":"cube","color":"#GG0000"})", R"("color" must be a colour text like "#RRGGBB", not "#GG0000")"},
    BadEntry{R"({"type":"MeshRenderer","mesh":"cube","material":3})", R"("material" must be a text)"},
    BadEntry{R"({"type":"MeshRenderer","mesh":"cube","castShadows":"yes"})", R"("castShadows" must be true or false)"},
    BadEntry{R"({"type":"MeshRenderer","mesh":"cube","colour":"#FFFFFF"})", R"(unknown member "colour")"},
    BadEntry{R"({"type":"Camera","nearClip":10,"farClip":5})", R"("farClip" must be greater than "nearClip")"},
    BadEntry{R"({"type":"Camera","fieldOfView":0})", R"("fieldOfView" must be a number from 1 to 179)"},
    BadEntry{R"({"type":"Camera","backgroundColor":"sky"})", R"("backgroundColor" must be a colour text)"},
    BadEntry{R"({"type":"TrailRenderer","width":"wide"})", R"("width" must be a number)"},
    BadEntry{R"({"type":"TrailRenderer","emitting":1})", R"("emitting" must be true or false)"},
    BadEntry{R"({"type":"ParticleEffect","maxParticles":2.5})", R"("maxParticles" must be a whole number)"},
    BadEntry{R"({"type":"ParticleEffect","colorOverLifetime":[1]})", R"("colorOverLifetime": must be an object)"},
    BadEntry{R"({"type":"ParticleEffect","colorOverLifetime":{"colorKeys":{}}})", R"("colorOverLifetime": "colorKeys" must be a list)"},
    BadEntry{R"({"type":"ParticleEffect","colorOverLifetime":{"colorKeys":[{"color":"#FFF","time":0},{"color":"#000","time":2}]}})",
             R"("colorOverLifetime": colorKeys[1]: "time" must be a number from 0 to 1)"},
    BadEntry{R"({"type":"ParticleEffect","colorOverLifetime":{"alphaKeys":[{"alpha":1,"tme":0}]}})",
             R"("colorOverLifetime": alphaKeys[0]: unknown member "tme")"},
    BadEntry{R"({"type":"ParticleEffect","colourOverLifetime":{}})", R"(unknown member "colourOverLifetime")"}));

}  // namespace
