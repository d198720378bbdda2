// Materials are shared through the world's library: recolouring one recolours every renderer
// (and every template copy) that uses it; a renderer read with its own colour keeps it.

#include <gtest/gtest.h>

#include "GraphicsFixture.hpp"
#include "platform/core/HtmlColor.hpp"
#include "platform/core/Mesh.hpp"
#include "platform/effects/TrailRenderer.hpp"
#include "platform/graphics/Material.hpp"
#include "platform/graphics/MeshRenderer.hpp"
#include "platform/graphics/Primitives.hpp"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::MeshRenderer;
using graphics_test::GraphicsFixture;

constexpr Color red{1, 0, 0, 1};
constexpr Color blue{0, 0, 1, 1};

using MaterialTest = GraphicsFixture;

TEST_F(MaterialTest, LibraryMakesEachNameOnceInTheDefaultColour) {
    // find() looks without creating, so it must be asked before the first get(), which makes the
    // material.
    EXPECT_EQ(materials->find("Road"), nullptr);
    const auto road = materials->get("Road");
    ASSERT_NE(road, nullptr);
    EXPECT_EQ(road->name(), "Road");
    EXPECT_EQ(road->color(), engine::MaterialLibrary::defaultColor);
    EXPECT_EQ(materials->get("Road"), road);
    EXPECT_EQ(materials->find("Road"), road);
    // This call also creates "Player", which the list of names below counts on.
    EXPECT_NE(materials->get("Player"), road);
    // The names come back sorted: Road was made first but is listed second.
    EXPECT_EQ(materials->names(), (std::vector<std::string>{"Player", "Road"}));
}

TEST_F(MaterialTest, NamedColourFallsBackToTheMainColour) {
    Material trail("ObstacleTrail", red);
    EXPECT_FALSE(trail.hasColor("_TintColor"));
    // Reading a named colour that was never set gives the main colour and does not store it.
    EXPECT_EQ(trail.color("_TintColor"), red);
    trail.setColor("_TintColor", blue);
    EXPECT_TRUE(trail.hasColor("_TintColor"));
    EXPECT_EQ(trail.color("_TintColor"), blue);
    EXPECT_EQ(trail.color(), red);
    trail.setColor("_TintColor", red);
    // Setting the same name again replaces its value, and the main colour is not counted among the
    // named ones, so one entry remains.
    EXPECT_EQ(trail.colors().size(), 1u);
}

TEST_F(MaterialTest, RecolouringALibraryMaterialReachesTemplateCopies) {
    auto load = world.resources().parseTemplate(
        R"({"name":"Ball","components":[{"type":"MeshRenderer","mesh":"sphere","material":"Player"}]})", "Ball.json");
    ASSERT_TRUE(load.ok()) << load.error;
    GameObject& a = world.instantiate(*load.templates[0]);
    // Copied from the first instance and not from the template, so sharing must survive a copy of
    // a copy.
    GameObject& b = world.instantiate(a);
    // The recolouring comes after both copies exist. Done earlier, copies holding materials of
    // their own would pass as well.
    materials->get("Player")->setColor(blue);
    for (GameObject* o : {load.templates[0], &a, &b}) {
        auto* renderer = o->getComponent<MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        EXPECT_EQ(renderer->material(), materials->get("Player").get());
        EXPECT_EQ(renderer->material()->color(), blue);
    }
}

TEST_F(MaterialTest, RendererCopiesShareMeshAndMaterials) {
    GameObject& original = world.createObject("Body");
    auto& renderer = original.addComponent<MeshRenderer>(engine::Primitives::capsule(), materials->get("Player"));
    // A second material and the two non-default flags below give the copy something to lose.
    renderer.materials.push_back(materials->get("Details"));
    renderer.castShadows = false;
    renderer.setEnabled(false);

    GameObject& copy = world.instantiate(original);
    auto* copied = copy.getComponent<MeshRenderer>();
    ASSERT_NE(copied, nullptr);
    // Rules out that the lookup found the original, in which case the comparisons below would
    // prove nothing.
    ASSERT_NE(copied, &renderer);
    EXPECT_EQ(copied->mesh, renderer.mesh);
    EXPECT_EQ(copied->materials, renderer.materials);
    EXPECT_FALSE(copied->castShadows);
    EXPECT_FALSE(copied->enabled());
    EXPECT_EQ(copied->materialFor(0), materials->get("Player").get());
    // An index past the end gives the last material: with two in the list, index 5 yields the one
    // at index 1.
    EXPECT_EQ(copied->materialFor(5), materials->get("Details").get());
}

TEST_F(MaterialTest, SetMaterialGivesEverySubmeshTheMaterial) {
    // Primitives hands out a shared, read-only mesh, so the test changes a copy of its own and
    // leaves other users' cube as it was.
    auto mesh = std::make_shared<engine::Mesh>(*engine::Primitives::cube());
    // Each pair is a first index and an index count. The cube's 12 triangles have 36 indices,
    // split here into two halves of 18.
    mesh->submeshes = {{0, 18}, {18, 18}};
    MeshRenderer renderer(mesh, materials->get("Obstacle"));
    // The constructor was given one material and repeats it for both submeshes.
    EXPECT_EQ(renderer.materials.size(), 2u);
    // With neither mesh nor materials, the lookups give null instead of reading an empty list.
    MeshRenderer empty;
    EXPECT_EQ(empty.material(), nullptr);
    EXPECT_EQ(empty.materialFor(0), nullptr);
}

TEST_F(MaterialTest, OwnColourInATemplateIsACopyTheThemeLeavesAlone) {
    auto load = world.resources().parseTemplate(R"({"name":"Eyes","components":[
        {"type":"MeshRenderer","mesh":"sphere","material":"Player","color":"#FF0000"}],
      "children":[{"name":"Trail","components":[{"type":"TrailRenderer","material":"PlayerTrail","color":"#0000FF"}]}]})",
                                                "Eyes.json");
    ASSERT_TRUE(load.ok()) << load.error;
    GameObject& eyes = *load.templates[0];
    Material* own = eyes.getComponent<MeshRenderer>()->material();
    // A colour in the entry makes the reader give the renderer a separate material, even though
    // the entry also names a library one.
    EXPECT_NE(own, materials->get("Player").get());
    EXPECT_EQ(own->color(), red);
    // Recolours the library's material after the template was read; the copy has to stay red.
    materials->get("Player")->setColor(blue);
    EXPECT_EQ(own->color(), red);

    // The copy is made once, in the template: every instance still shares it.
    GameObject& copy = world.instantiate(eyes);
    // The instance points to the same material as its template, so recolouring that one would
    // reach both.
    EXPECT_EQ(copy.getComponent<MeshRenderer>()->material(), own);
    auto* trail = eyes.child(0).getComponent<engine::TrailRenderer>();
    EXPECT_EQ(trail->material->color(), blue);
    // Trails follow the same rule as mesh renderers: their own colour detaches them from the
    // library's material.
    EXPECT_NE(trail->material, materials->get("PlayerTrail"));
}

}  // namespace
