// World lookups by name, "A/B" path, tag and component type: depth first, active objects only
// (unless asked), never templates.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "WorldFixture.hpp"

namespace {

using core_test::Recorder;
using core_test::WorldFixture;
using engine::GameObject;

// Builds one small object tree and checks what the world's searches return from it by name, path,
// tag and component type. The tree holds namesakes, some hidden, and a template, so a search that
// ignored activity or looked at templates would return a different object. Creation order matters
// as well, because the expected first match and the order of result lists follow it. The tests
// then hide, show, tag or destroy things and search again, and one compares objectsVersion()
// before and after each kind of change.
class LookupTest : public WorldFixture {
protected:
    // Menu                      (root)
    //   Panel  (inactive)
    //     Button
    //   Panel
    //     Button   tag "Play"
    // Level
    //   Player  tag "Player"
    //   Coin    tag "Coin"   (inactive)
    //   Coin    tag "Coin"
    // (template) Coin tag "Coin"
    LookupTest()
        : menu(world.createObject("Menu")), hiddenPanel(world.createObject("Panel", &menu)),
          hiddenButton(world.createObject("Button", &hiddenPanel)), panel(world.createObject("Panel", &menu)),
          button(world.createObject("Button", &panel)), level(world.createObject("Level")),
          player(world.createObject("Player", &level)), hiddenCoin(world.createObject("Coin", &level)),
          coin(world.createObject("Coin", &level)), templateCoin(world.createTemplate("Coin")) {
        // Hiding the panel is enough to hide the button under it, whose own active flag is left
        // alone.
        hiddenPanel.setActive(false);
        hiddenCoin.setActive(false);
        button.setTag("Play");
        player.setTag("Player");
        hiddenCoin.setTag("Coin");
        coin.setTag("Coin");
        templateCoin.setTag("Coin");
    }

    // References are bound in the order declared here, whatever the order in the constructor's
    // list. A parent must therefore stay above its children, and moving a line also changes the
    // creation order that the expected results depend on.
    GameObject& menu;
    GameObject& hiddenPanel;
    GameObject& hiddenButton;
    GameObject& panel;
    GameObject& button;
    GameObject& level;
    GameObject& player;
    GameObject& hiddenCoin;
    GameObject& coin;
    GameObject& templateCoin;
};

TEST_F(LookupTest, FindByNameAndPathSkipsInactiveObjects) {
    struct Case {
        const char* query;
        GameObject* expected;
    };
    // A path starts at a root and each part names a direct child. "Menu/Button" fails because the
    // button is a grandchild, and "Panel/Button" because no root is called Panel. "Menu/Panel" has
    // to pass over the hidden first panel to reach the second.
    for (const Case c : {Case{"Panel", &panel}, Case{"Button", &button}, Case{"Coin", &coin},
                         Case{"Menu/Panel", &panel}, Case{"Menu/Panel/Button", &button}, Case{"Level/Coin", &coin},
                         Case{"Level/Player", &player}, Case{"Player", &player}, Case{"Menu/Button", nullptr},
                         Case{"Panel/Button", nullptr}, Case{"Nobody", nullptr}, Case{"Menu/", nullptr}}) {
        EXPECT_EQ(world.find(c.query), c.expected) << c.query;
    }
    // Hiding the root takes everything below it out of both name and path searches.
    menu.setActive(false);
    EXPECT_EQ(world.find("Menu"), nullptr);
    EXPECT_EQ(world.find("Menu/Panel"), nullptr);
    EXPECT_EQ(world.find("Button"), nullptr);
}

TEST_F(LookupTest, FindByTagSkipsInactiveObjectsAndTemplates) {
    EXPECT_EQ(world.findWithTag("Player"), &player);
    EXPECT_EQ(world.findAllWithTag("Coin"), (std::vector<GameObject*>{&coin}));
    EXPECT_EQ(world.findWithTag("Nothing"), nullptr);
    hiddenCoin.setActive(true);
    // The coin tagged while hidden is found once shown, and comes first because it was created
    // first.
    EXPECT_EQ(world.findAllWithTag("Coin"), (std::vector<GameObject*>{&hiddenCoin, &coin}));
}

// What a search by tag found stays whole while objectsVersion() stays: making, copying or
// tagging an object moves it; frames, moves, showing and hiding do not.
TEST_F(LookupTest, ObjectsVersionMovesWhenAnObjectIsMadeCopiedOrTagged) {
    struct Case {
        const char* what;
        std::function<void()> change;
        bool moves;
    };
    const std::vector<Case> cases{
        {"a frame", [&] { world.runFrame(1.0f / 60.0f); }, false},
        {"a move", [&] { coin.transform().setPosition({1, 2, 3}); }, false},
        {"hiding and showing", [&] { level.setActive(false), level.setActive(true); }, false},
        {"a rename", [&] { coin.setName("Gem"); }, false},
        {"an object made", [&] { world.createObject("Extra", &level); }, true},
        {"a template copied", [&] { world.instantiate(templateCoin); }, true},
        {"a tag given", [&] { player.setTag("Coin"); }, true},
    };
    for (const Case& c : cases) {
        // The changes pile up in one world, so the version is read afresh before each case.
        const std::uint32_t before = world.objectsVersion();
        c.change();
        EXPECT_EQ(world.objectsVersion() != before, c.moves) << c.what;
    }
}

TEST_F(LookupTest, FindByComponentTypeSkipsInactiveUnlessAsked) {
    Recorder& hidden = hiddenButton.addComponent<Recorder>(journal);
    Recorder& shown = button.addComponent<Recorder>(journal);
    templateCoin.addComponent<Recorder>(journal);
    Recorder& disabled = coin.addComponent<Recorder>(journal);
    disabled.setEnabled(false);

    EXPECT_EQ(world.findObjectOfType<Recorder>(), &shown);
    EXPECT_EQ(world.findObjectOfType<Recorder>(true), &hidden);
    // What counts is whether the object is active: the disabled recorder on the visible coin is
    // found. Asking for inactive ones adds the recorder under the hidden panel, but still not the
    // template's.
    EXPECT_EQ(world.findObjectsOfType<Recorder>(), (std::vector<Recorder*>{&shown, &disabled}));
    EXPECT_EQ(world.findObjectsOfType<Recorder>(true), (std::vector<Recorder*>{&hidden, &shown, &disabled}));
    EXPECT_EQ(world.findObjectOfType<engine::Behaviour>(), &shown) << "found by base type";

    world.destroy(shown);
    // No frame has run since destroy(), so the search itself must already pass over the component.
    EXPECT_EQ(world.findObjectOfType<Recorder>(), &disabled) << "a component on its way out is not found";
}

}  // namespace
