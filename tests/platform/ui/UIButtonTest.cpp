// Buttons: a click runs the handlers only on an active, enabled, interactable button, and a
// tap reaches only the topmost such button under it (later siblings and deeper children are
// on top, hidden ones are not there, a tap-blocking backdrop covers what is below).

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "UiFixture.hpp"
#include "platform/ui/UIImage.hpp"

namespace {

using engine::GameObject;
using engine::UIButton;
using ui_test::UiFixture;

// Window of the reference size, so canvas units are pixels and points read plainly.
constexpr glm::vec2 window{1080, 1920};
constexpr glm::vec2 centre{540, 960};

struct ClickCase {
    std::string what;
    std::function<void(UIButton&, GameObject& parent)> spoil;
    bool clicks;
    friend void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.what; }
};

class ClickTest : public UiFixture, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ClickTest, RunsHandlersOnlyWhenTheButtonCanTakeClicks) {
    GameObject& menu = world.createObject("Menu");
    UIButton& b = world.createObject("Button", &menu).addComponent<UIButton>();
    int clicks = 0;
    b.onClick.attach([&] { ++clicks; });
    GetParam().spoil(b, menu);

    EXPECT_EQ(b.click(), GetParam().clicks);
    EXPECT_EQ(clicks, GetParam().clicks ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    States, ClickTest,
    ::testing::Values(ClickCase{"shown", [](UIButton&, GameObject&) {}, true},
                      ClickCase{"hidden", [](UIButton& b, GameObject&) { b.gameObject().setActive(false); }, false},
                      ClickCase{"menuHidden", [](UIButton&, GameObject& menu) { menu.setActive(false); }, false},
                      ClickCase{"disabled", [](UIButton& b, GameObject&) { b.setEnabled(false); }, false},
                      ClickCase{"notInteractable", [](UIButton& b, GameObject&) { b.interactable = false; }, false},
                      ClickCase{"beingDestroyed", [](UIButton& b, GameObject&) { b.world().destroy(b.gameObject()); },
                                false}),
    [](const auto& info) { return info.param.what; });

TEST_F(UiFixture, PressedStateIsDroppedWhenTheButtonIsHidden) {
    UIButton& b = world.createObject("Button").addComponent<UIButton>();
    b.setPressed(true);
    EXPECT_TRUE(b.pressed());
    b.gameObject().setActive(false);
    EXPECT_FALSE(b.pressed());
    b.setPressed(true);
    EXPECT_FALSE(b.pressed());
}

class HitTest : public UiFixture {
protected:
    HitTest() : root(canvas()) {}

    UIButton* at(glm::vec2 point) { return UIButton::hitTest(root, point, window); }

    engine::Canvas& root;
};

TEST_F(HitTest, LaterSiblingIsOnTopWhereTheyOverlap) {
    UIButton& below = button("Below", root.gameObject(), {0, 0}, {400, 400});
    UIButton& above = button("Above", root.gameObject(), {150, 0}, {400, 400});

    EXPECT_EQ(at(centre), &above);                // both cover the centre
    EXPECT_EQ(at(centre + glm::vec2(-180, 0)), &below);  // only the lower one reaches here
    EXPECT_EQ(at(centre + glm::vec2(0, 300)), nullptr);  // outside both
}

TEST_F(HitTest, ChildIsOnTopOfItsParentAndOfItsParentsEarlierSiblings) {
    UIButton& early = button("Early", root.gameObject(), {0, 0}, {600, 600});
    UIButton& panel = button("Panel", root.gameObject(), {0, 0}, {500, 500});
    UIButton& inner = button("Inner", panel.gameObject(), {0, 0}, {100, 100});
    // A later sibling of the panel covers the child in turn.
    UIButton& late = button("Late", root.gameObject(), {200, 0}, {100, 100});

    EXPECT_EQ(at(centre), &inner);
    EXPECT_EQ(at(centre + glm::vec2(120, 0)), &panel);
    EXPECT_EQ(at(centre + glm::vec2(200, 0)), &late);
    EXPECT_EQ(at(centre + glm::vec2(280, 0)), &early);
}

TEST_F(HitTest, HiddenDisabledAndNonInteractableButtonsAreNotThere) {
    UIButton& below = button("Below", root.gameObject(), {0, 0}, {400, 400});
    UIButton& hidden = button("Hidden", root.gameObject(), {0, 0}, {400, 400});
    hidden.gameObject().setActive(false);
    GameObject& hiddenMenu = rect("HiddenMenu", root.gameObject(), {.5f, .5f}, {0, 0}, {400, 400});
    button("InHiddenMenu", hiddenMenu, {0, 0}, {400, 400});
    hiddenMenu.setActive(false);
    button("Disabled", root.gameObject(), {0, 0}, {400, 400}).setEnabled(false);
    button("Greyed", root.gameObject(), {0, 0}, {400, 400}).interactable = false;

    EXPECT_EQ(at(centre), &below);

    hiddenMenu.setActive(true);
    EXPECT_EQ(at(centre)->gameObject().name(), "InHiddenMenu");
}

TEST_F(HitTest, ABlockingBackdropSwallowsTapsButHandsTheirOwnToTheButtonTheyDecorate) {
    UIButton& underneath = button("SkinItem", root.gameObject(), {0, 0}, {300, 300});
    GameObject& prompt = rect("Prompt", root.gameObject(), {.5f, .5f}, {0, 0}, {1000, 1000});
    prompt.addComponent<engine::UIImage>().blocksTaps = true;
    UIButton& confirm = button("Confirm", prompt, {0, -300}, {400, 150});
    // The label icon on the confirm button blocks taps too; it belongs to the button.
    rect("Icon", confirm.gameObject(), {.5f, .5f}, {0, 0}, {60, 60}).addComponent<engine::UIImage>().blocksTaps = true;
    // A decorative image that does not block leaves the item under it reachable.
    rect("Sparkle", root.gameObject(), {.5f, .5f}, {0, 700}, {100, 100}).addComponent<engine::UIImage>();
    UIButton& top = button("TopCorner", root.gameObject(), {0, 700}, {100, 100});

    EXPECT_EQ(at(centre), nullptr);  // the item is covered by the prompt
    EXPECT_EQ(at(centre + glm::vec2(0, -300)), &confirm);
    EXPECT_EQ(at(centre + glm::vec2(100, -300)), &confirm);
    EXPECT_EQ(at(centre + glm::vec2(0, 700)), &top);

    prompt.setActive(false);
    EXPECT_EQ(at(centre), &underneath);
}

TEST_F(HitTest, AcrossCanvasesTheHigherSortOrderIsOnTop) {
    UIButton& hud = button("Hud", root.gameObject(), {0, 0}, {400, 400});
    engine::Canvas& overlay = canvas("Overlay");
    overlay.sortOrder = 1;
    UIButton& pause = button("Pause", overlay.gameObject(), {0, 0}, {200, 200});
    engine::Canvas& back = canvas("Back");
    back.sortOrder = -1;
    button("Behind", back.gameObject(), {0, 0}, {800, 800});

    EXPECT_EQ(UIButton::hitTest(world, centre, window), &pause);
    EXPECT_EQ(UIButton::hitTest(world, centre + glm::vec2(150, 0), window), &hud);
    EXPECT_EQ(UIButton::hitTest(world, centre + glm::vec2(300, 0), window)->gameObject().name(), "Behind");

    // A backdrop on the overlay stops taps from reaching lower canvases at all.
    overlay.gameObject().addComponent<engine::UIImage>().blocksTaps = true;
    EXPECT_EQ(UIButton::hitTest(world, centre + glm::vec2(150, 0), window), nullptr);
}

TEST_F(HitTest, TapsFollowTheWindowScale) {
    // 540 × 960: the 400-unit button covers 200 pixels around the window's centre.
    UIButton& b = button("B", root.gameObject(), {0, 0}, {400, 400});
    EXPECT_EQ(UIButton::hitTest(root, {270 + 90, 480}, {540, 960}), &b);
    EXPECT_EQ(UIButton::hitTest(root, {270 + 110, 480}, {540, 960}), nullptr);
}

}  // namespace
