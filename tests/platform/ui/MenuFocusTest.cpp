// Menus by keys: the first menu key focuses a screen's first button, arrows go to the nearest
// button that way, Tab goes round in reading order, Choose clicks; a menu's shade keeps the
// buttons under it out of reach, a focus whose button goes goes with it, a focus a panel
// covers comes back when the panel closes, and the ring stands round the focused button.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "UiFixture.hpp"
#include "platform/core/Input.hpp"
#include "platform/ui/MenuFocus.hpp"
#include "platform/ui/UIImage.hpp"
#include "platform/ui/UILayout.hpp"

namespace {

using engine::GameObject;
using engine::MenuKey;
using engine::UIButton;

class MenuFocusTest : public ui_test::UiFixture {
protected:
    MenuFocusTest() {
        GameObject& root = canvas().gameObject();
        screen = &root;
        // A grid of two rows: A B C over D E F, 300 apart, and a lone G under E.
        const std::vector<std::pair<std::string, glm::vec2>> places = {
            {"A", {-300, 300}}, {"B", {0, 300}}, {"C", {300, 300}}, {"D", {-300, 0}},
            {"E", {0, 0}},      {"F", {300, 0}}, {"G", {40, -300}}};
        for (const auto& [name, at] : places) {
            UIButton& b = button(name, root, at, {200, 120});
            b.onClick.attach([this, name = name] { clicked.push_back(name); });
            buttons[name] = &b;
        }
        focus = &world.createObject("MenuFocus").addComponent<engine::MenuFocus>();
        frames(1);
    }
    /// The focused button's name after `key` and a frame.
    std::string press(MenuKey key) {
        world.input().pressMenuKey(key);
        frames(1);
        return focused();
    }
    /// A panel over everything built so far: a shade taking every tap, and a button `name`.
    GameObject& panel(const std::string& name, glm::vec2 at) {
        GameObject& menu = world.createObject(name + "Panel", screen);
        menu.addComponent<engine::RectTransform>().stretch();
        menu.addComponent<engine::UIImage>().blocksTaps = true;
        button(name, menu, at, {200, 120});
        return menu;
    }
    std::string focused() const { return focus->focused() != nullptr ? focus->focused()->gameObject().name() : "-"; }

    GameObject* screen = nullptr;
    std::map<std::string, UIButton*> buttons;
    engine::MenuFocus* focus = nullptr;
    std::vector<std::string> clicked;
};

TEST_F(MenuFocusTest, NothingIsFocusedUntilAMenuKeyAndTheFirstGoesToTheFocusFirstButton) {
    frames(5);
    EXPECT_EQ(focused(), "-");
    EXPECT_EQ(focus->ring(), nullptr);
    buttons["E"]->focusFirst = true;
    EXPECT_EQ(press(MenuKey::Right), "E") << "the first key only shows where the focus is";
    EXPECT_NE(focus->ring(), nullptr);
}

TEST_F(MenuFocusTest, ArrowsGoToTheNearestButtonThatWayAndStopAtTheEdge) {
    EXPECT_EQ(press(MenuKey::Down), "A") << "reading order's first";
    const std::vector<std::pair<MenuKey, std::string>> path = {
        {MenuKey::Right, "B"}, {MenuKey::Right, "C"}, {MenuKey::Right, "C"}, {MenuKey::Down, "F"},
        {MenuKey::Left, "E"},  {MenuKey::Down, "G"},  {MenuKey::Down, "G"},  {MenuKey::Up, "E"},
        {MenuKey::Up, "B"},    {MenuKey::Left, "A"},  {MenuKey::Up, "A"}};
    for (const auto& [key, want] : path) EXPECT_EQ(press(key), want);
}

TEST_F(MenuFocusTest, TabGoesRoundInReadingOrderAndChooseClicks) {
    std::string order;
    for (int i = 0; i < 8; ++i) order += press(MenuKey::Next);
    EXPECT_EQ(order, "ABCDEFGA") << "the first Tab focuses, the rest move, round";
    EXPECT_EQ(press(MenuKey::Previous), "G");
    EXPECT_EQ(press(MenuKey::Choose), "G");
    EXPECT_EQ(clicked, std::vector<std::string>{"G"});
}

TEST_F(MenuFocusTest, ChooseBeforeAnyFocusChoosesTheFirstButton) {
    buttons["B"]->focusFirst = true;
    press(MenuKey::Choose);
    EXPECT_EQ(clicked, std::vector<std::string>{"B"});
}

TEST_F(MenuFocusTest, AFocusAPanelCoversComesBackWhenThePanelCloses) {
    EXPECT_EQ(press(MenuKey::Right), "A");
    EXPECT_EQ(press(MenuKey::Right), "B");
    GameObject& outer = panel("Yes", {-200, -600});
    frames(1);
    EXPECT_EQ(focused(), "-") << "B is out of reach under the panel";
    EXPECT_EQ(focus->ring(), nullptr);
    EXPECT_EQ(press(MenuKey::Next), "Yes");
    GameObject& inner = panel("Ok", {200, -600});
    EXPECT_EQ(press(MenuKey::Next), "Ok");
    inner.setActive(false);
    frames(1);
    EXPECT_EQ(focused(), "Yes") << "each panel gives back the focus it covered";
    outer.setActive(false);
    frames(1);
    EXPECT_EQ(focused(), "B");
    EXPECT_NE(focus->ring(), nullptr) << "the ring shows where the focus came back";
    EXPECT_EQ(press(MenuKey::Right), "C");
}

TEST_F(MenuFocusTest, ACoveredButtonThatWentMeanwhileGetsNoFocusBack) {
    EXPECT_EQ(press(MenuKey::Right), "A");
    GameObject& over = panel("Yes", {-200, -600});
    frames(1);
    buttons["A"]->gameObject().setActive(false);
    over.setActive(false);
    frames(2);
    EXPECT_EQ(focused(), "-");
    EXPECT_EQ(press(MenuKey::Next), "B") << "a key starts again from the first in reach";
}

TEST_F(MenuFocusTest, AMenusShadeKeepsTheButtonsUnderItOut) {
    // A menu over the grid: a shade taking every tap, and its own two buttons.
    GameObject& menu = world.createObject("Menu", screen);
    menu.addComponent<engine::RectTransform>().stretch();
    auto& shade = menu.addComponent<engine::UIImage>();
    shade.blocksTaps = true;
    button("Yes", menu, {-200, -600}, {200, 120}).onClick.attach([this] { clicked.push_back("Yes"); });
    button("No", menu, {200, -600}, {200, 120}).onClick.attach([this] { clicked.push_back("No"); });
    std::string order;
    for (int i = 0; i < 3; ++i) order += press(MenuKey::Next);
    EXPECT_EQ(order, "YesNoYes");
    // The menu closes: its focused button is gone, and the focus with it.
    menu.setActive(false);
    frames(1);
    EXPECT_EQ(focused(), "-");
    EXPECT_EQ(focus->ring(), nullptr);
    EXPECT_EQ(press(MenuKey::Next), "A");
}

TEST_F(MenuFocusTest, AnArrowGoesToAWideButtonThatWayBeforeOneFurtherOnStraightAhead) {
    // A small button off the middle over a wide one across the screen, and another small one
    // under both, straight under the first: as a home screen's two small buttons over PLAY.
    GameObject& menu = world.createObject("Menu", screen);
    menu.addComponent<engine::RectTransform>().stretch();
    menu.addComponent<engine::UIImage>().blocksTaps = true;
    button("Small", menu, {250, 500}, {200, 120});
    button("Wide", menu, {0, 150}, {900, 150});
    button("Under", menu, {250, -300}, {200, 120});
    ASSERT_EQ(press(MenuKey::Next), "Small");
    EXPECT_EQ(press(MenuKey::Down), "Wide") << "the wide button lies under the small one's whole width";
    EXPECT_EQ(press(MenuKey::Down), "Under");
    EXPECT_EQ(press(MenuKey::Up), "Wide") << "not past it to the button straight above";
    EXPECT_EQ(press(MenuKey::Up), "Small");
}

TEST_F(MenuFocusTest, TheRingStandsRoundTheFocusedButton) {
    press(MenuKey::Next);
    press(MenuKey::Next);
    ASSERT_EQ(focused(), "B");
    const glm::vec2 size = world.input().screenSize();
    const auto ring = engine::UILayout::screenRect(*focus->ring(), size);
    const auto target = engine::UILayout::screenRect(buttons["B"]->gameObject(), size);
    ASSERT_TRUE(ring && target);
    EXPECT_LT(ring->min.x, target->min.x);
    EXPECT_LT(ring->min.y, target->min.y);
    EXPECT_GT(ring->max.x, target->max.x);
    EXPECT_GT(ring->max.y, target->max.y);
    EXPECT_LT(ring->size().x, target->size().x + 60.0f) << "close round it";
}

TEST_F(MenuFocusTest, ButtonsThatAreNotFocusableAreSkipped) {
    buttons["A"]->focusable = false;
    buttons["B"]->interactable = false;
    EXPECT_EQ(press(MenuKey::Next), "C");
    EXPECT_EQ(press(MenuKey::Left), "D") << "past B and A, to the nearest that is left";
}

}  // namespace
