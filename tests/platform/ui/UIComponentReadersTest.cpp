// UI components read from template files: every member lands in its field (and survives a
// copy of the template), and each kind of wrong member fails the whole file with a line that
// names the component and says what is wrong.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "UiFixture.hpp"
#include "platform/core/Resources.hpp"
#include "platform/ui/Animator.hpp"
#include "platform/ui/UIComponentReaders.hpp"
#include "platform/ui/UIImage.hpp"
#include "platform/ui/UIText.hpp"

namespace {

using engine::Animator;
using engine::GameObject;
using engine::TemplateLoad;
using ui_test::UiFixture;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// The base fixture's world already exists when this constructor body runs, so the UI readers are
// registered in its resources before a test parses anything. Each test gets its own world and
// therefore its own registration. The positive tests look at the templates that parse() returns,
// and BadMemberTest below reuses the same registration and looks at the error text instead.
class UIReadersTest : public UiFixture {
protected:
    UIReadersTest() { engine::registerUiComponents(world.resources()); }
    // The second argument is the file name that a failure reports: BadMemberTest expects its error
    // lines to start with it, so the two must change together.
    TemplateLoad parse(const std::string& text) { return world.resources().parseTemplate(text, "Panel.json"); }
};

// Where MissingMembersKeepTheDefaults pins a default, the value here differs from it: sizeDelta is
// [-40, -60] against 100 x 100, fillAmount 0.25 against 1, the text is left-aligned against
// centred, and interactable is false against true. A reader that skipped one of these members
// would therefore show up in expectRewardPanel. Keep that difference when changing a value.
constexpr const char* rewardPanel = R"({
  "name": "RewardCanvas",
  "components": [ { "type": "Canvas", "referenceResolution": [720, 1280], "matchWidthOrHeight": 1, "sortOrder": 2 } ],
  "children": [
    { "name": "Panel", "active": false, "components": [
        { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0],
          "anchoredPosition": [0, 10], "sizeDelta": [-40, -60] },
        { "type": "UIImage", "color": "#FF8800", "sprite": "rounded", "fillAmount": 0.25,
          "fillMethod": "vertical", "fillOrigin": "top", "blocksTaps": true },
        { "type": "Animator", "defaultState": "Idle", "useUnscaledTime": true,
          "states": [ { "name": "Show", "duration": 1, "endEvent": "hideDiamonds", "next": "Idle" },
                      { "name": "Idle" } ],
          "triggers": { "showDiamond": "Show" } } ] },
    { "name": "Title", "components": [
        { "type": "UIText", "text": "LEVEL COMPLETE", "color": [1, 1, 1, 0.5], "fontSize": 120,
          "horizontalAlignment": "left", "verticalAlignment": "top", "bold": true } ] },
    { "name": "Claim", "components": [ { "type": "UIButton", "interactable": false } ] }
  ]
})";

// Runs once on the parsed template and once on an instance of it, so a member lost by the reader
// fails both times and one lost in copying fails only the second time. The function returns void
// because ASSERT_* needs that, and a failed ASSERT_* leaves only this helper, not the test that
// called it. The root must have the children Panel, Title and Claim, as they are dereferenced
// straight from findChild.
void expectRewardPanel(const GameObject& root) {
    const auto* canvas = root.getComponent<engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->referenceResolution, glm::vec2(720, 1280));
    EXPECT_FLOAT_EQ(canvas->matchWidthOrHeight, 1.0f);
    EXPECT_EQ(canvas->sortOrder, 2);

    const GameObject& panel = *root.findChild("Panel");
    const auto* rect = panel.getComponent<engine::RectTransform>();
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->anchorMax, glm::vec2(1, 1));
    EXPECT_EQ(rect->pivot, glm::vec2(0.5f, 0));
    EXPECT_EQ(rect->anchoredPosition, glm::vec2(0, 10));
    EXPECT_EQ(rect->sizeDelta, glm::vec2(-40, -60));

    const auto* image = panel.getComponent<engine::UIImage>();
    ASSERT_NE(image, nullptr);
    // The text form "#FF8800" has no alpha digits, so alpha comes out as 1. The middle pair 0x88
    // is 136, which gives 136/255, about 0.533.
    EXPECT_EQ(image->color, engine::Color(1, 136.0f / 255.0f, 0, 1));
    EXPECT_EQ(image->sprite, "rounded");
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.25f);
    EXPECT_EQ(image->fillMethod, engine::FillMethod::Vertical);
    EXPECT_EQ(image->fillOrigin, engine::FillOrigin::Top);
    EXPECT_TRUE(image->blocksTaps);

    const auto* animator = panel.getComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->defaultState(), "Idle");
    EXPECT_TRUE(animator->useUnscaledTime);
    const engine::AnimatorState* show = animator->findState("Show");
    // findState hands back a pointer, so it is asserted before the fields of the state are read.
    ASSERT_NE(show, nullptr);
    EXPECT_FLOAT_EQ(show->duration, 1.0f);
    EXPECT_EQ(show->endEvent, "hideDiamonds");
    // "Idle" stands after "Show" in the file's list, so a state may name a later one as its next;
    // names can only be checked once the whole list is known.
    EXPECT_EQ(show->next, "Idle");

    const auto* text = root.findChild("Title")->getComponent<engine::UIText>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "LEVEL COMPLETE");
    // This colour is written as a list of four numbers, with alpha last, while the image above
    // uses the text form, so the panel covers both spellings.
    EXPECT_EQ(text->color, engine::Color(1, 1, 1, 0.5f));
    EXPECT_FLOAT_EQ(text->fontSize, 120.0f);
    EXPECT_EQ(text->horizontalAlignment, engine::HorizontalAlignment::Left);
    EXPECT_EQ(text->verticalAlignment, engine::VerticalAlignment::Top);
    EXPECT_TRUE(text->bold);

    const auto* button = root.findChild("Claim")->getComponent<engine::UIButton>();
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->interactable);
}

TEST_F(UIReadersTest, ReadsEveryMemberAndCopiesOfTheTemplateKeepThem) {
    TemplateLoad load = parse(rewardPanel);
    // front() on an empty list is undefined, so the load has to be asserted before the first
    // template is touched. The reader's message is printed if it failed.
    ASSERT_TRUE(load.ok()) << load.error;
    expectRewardPanel(*load.templates.front());

    // The template is checked before it is copied, which tells a reading error from a copying
    // error.
    GameObject& copy = world.instantiate(*load.templates.front());
    expectRewardPanel(copy);
    // The copied machine runs: shown, triggered, and its state moves on.
    GameObject& panel = *copy.findChild("Panel");
    // The file has Panel inactive, and the copy keeps that, so it is switched on before its
    // animator is asked to do anything.
    panel.setActive(true);
    auto* animator = panel.getComponent<Animator>();
    EXPECT_EQ(animator->currentState(), "Idle");
    // True means that the trigger was known: the map in the file leads "showDiamond" to the state
    // "Show".
    EXPECT_TRUE(animator->setTrigger("showDiamond"));
    // 60 frames of 1/60 s make up the one second that "Show" lasts, after which its next leads
    // back to "Idle".
    frames(60);
    EXPECT_EQ(animator->currentState(), "Idle");
}

TEST_F(UIReadersTest, MissingMembersKeepTheDefaults) {
    // Neither the object's name nor its children are given, so this also shows that a file may
    // leave them out. One object carries all four components.
    TemplateLoad load = parse(R"({ "components": [ { "type": "RectTransform" }, { "type": "UIImage" },
                                                   { "type": "UIText" }, { "type": "UIButton" } ] })");
    ASSERT_TRUE(load.ok()) << load.error;
    const GameObject& o = *load.templates.front();
    EXPECT_EQ(o.getComponent<engine::RectTransform>()->sizeDelta, glm::vec2(100, 100));
    EXPECT_FLOAT_EQ(o.getComponent<engine::UIImage>()->fillAmount(), 1.0f);
    EXPECT_EQ(o.getComponent<engine::UIText>()->horizontalAlignment, engine::HorizontalAlignment::Center);
    EXPECT_TRUE(o.getComponent<engine::UIButton>()->interactable);
}

// One faulty file. gtest finds PrintTo through the argument's type and prints the short label in
// place of the raw bytes. The label also becomes the test's name suffix, so it must be unique in
// the table and hold only letters, digits and underscores.
struct BadCase {
    std::string what;
    std::string components;  // the "components" list of the file
    std::string error;       // what the error line must say
    friend void PrintTo(const BadCase& c, std::ostream* os) { *os << c.what; }
};

// UIReadersTest already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class BadMemberTest : public UIReadersTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadMemberTest, FailsTheFileNamingTheComponentAndTheProblem) {
    // The case supplies only the list; the object around it is the root, which is why the reported
    // path begins directly with "components[".
    TemplateLoad load = parse(R"({ "name": "Panel", "components": )" + GetParam().components + " }");
    EXPECT_FALSE(load.ok());
    // A failed file must hand out no templates at all, not the part that was read before the
    // error.
    EXPECT_TRUE(load.templates.empty());
    // The index is left open here because it depends on the case: "twoRects" fails at
    // components[1], and its own text says so.
    EXPECT_THAT(load.error, StartsWith("Panel.json: components["));
    EXPECT_THAT(load.error, HasSubstr(GetParam().error));
}

// Some cases also pin which message wins or where it points. "anchorOutside" sets anchorMin to [0,
// 2], which is also above any anchorMax within 0..1, yet the range message is expected rather than
// the crossed one. "stateTwice" blames the later entry, states[1]. A bad next or trigger target is
// reported by the name of the state or trigger instead of an index. The texts are matched as
// substrings, so rewording a message in the readers means changing it here too.
INSTANTIATE_TEST_SUITE_P(
    Members, BadMemberTest,
    ::testing::Values(
        BadCase{"anchorOutside", R"([{"type":"RectTransform","anchorMin":[0,2]}])", "anchors must lie within 0..1"},
        BadCase{"anchorsCrossed", R"([{"type":"RectTransform","anchorMin":[0.6,0],"anchorMax":[0.4,1]}])",
                "\"anchorMin\" must not be above or right of \"anchorMax\""},
        BadCase{"vectorTooShort", R"([{"type":"RectTransform","sizeDelta":[1]}])", "\"sizeDelta\" must be two numbers"},
        BadCase{"unknownMember", R"([{"type":"RectTransform","size":[1,2]}])", "unknown member \"size\" (known: anchorMin"},
        BadCase{"twoRects", R"([{"type":"RectTransform"},{"type":"RectTransform"}])",
                "components[1]: the object already has a RectTransform"},
        BadCase{"noReference", R"([{"type":"Canvas","referenceResolution":[0,1920]}])",
                "\"referenceResolution\" must be above 0"},
        BadCase{"matchTooHigh", R"([{"type":"Canvas","matchWidthOrHeight":2}])",
                "\"matchWidthOrHeight\" must be a number, 0 to 1"},
        BadCase{"sortOrderFraction", R"([{"type":"Canvas","sortOrder":1.5}])", "\"sortOrder\" must be a whole number"},
        BadCase{"textNotText", R"([{"type":"UIText","text":5}])", "\"text\" must be a text"},
        BadCase{"fontSizeZero", R"([{"type":"UIText","fontSize":0}])", "\"fontSize\" must be a number, 1 to 4096"},
        BadCase{"alignmentMisspelt", R"([{"type":"UIText","horizontalAlignment":"centre"}])",
                "\"horizontalAlignment\" must be one of \"left\", \"center\", \"right\""},
        BadCase{"colourBadDigits", R"([{"type":"UIText","color":"#GG0000"}])", "\"color\" must be a colour text"},
        BadCase{"colourTwoNumbers", R"([{"type":"UIImage","color":[1,0]}])", "\"color\" must be a colour text"},
        BadCase{"colourAboveOne", R"([{"type":"UIImage","color":[255,0,0]}])", "\"color\" must be a colour text"},
        BadCase{"fillAboveOne", R"([{"type":"UIImage","fillAmount":1.5}])", "\"fillAmount\" must be a number, 0 to 1"},
        BadCase{"fillOriginMismatch", R"([{"type":"UIImage","fillMethod":"horizontal","fillOrigin":"top"}])",
                "\"fillOrigin\" does not fit \"fillMethod\""},
        BadCase{"fillMisspelt", R"([{"type":"UIImage","fillAmmount":0.5}])", "unknown member \"fillAmmount\""},
        BadCase{"clickInFile", R"([{"type":"UIButton","onClick":"NextLevel"}])", "click handlers are bound in code"},
        BadCase{"interactableText", R"([{"type":"UIButton","interactable":"yes"}])",
                "\"interactable\" must be true or false"},
        BadCase{"noStates", R"([{"type":"Animator"}])", "needs \"states\""},
        BadCase{"emptyStates", R"([{"type":"Animator","states":[]}])", "at least one state"},
        BadCase{"stateWithoutName", R"([{"type":"Animator","states":[{"duration":1}]}])", "states[0]: needs a \"name\""},
        BadCase{"negativeDuration", R"([{"type":"Animator","states":[{"name":"A","duration":-1}]}])",
                "states[0]: \"duration\" must be a number, 0 or more"},
        BadCase{"stateTwice", R"([{"type":"Animator","states":[{"name":"A"},{"name":"A"}]}])",
                "states[1]: a state named \"A\" comes earlier"},
        BadCase{"unknownNext", R"([{"type":"Animator","states":[{"name":"A","next":"B"}]}])",
                "state \"A\": no state named \"B\""},
        BadCase{"triggerToNowhere", R"([{"type":"Animator","states":[{"name":"A"}],"triggers":{"Show":"Shown"}}])",
                "trigger \"Show\": no state named \"Shown\""},
        BadCase{"triggersAsList", R"([{"type":"Animator","states":[{"name":"A"}],"triggers":["Show"]}])",
                "\"triggers\" must map trigger names to state names"},
        BadCase{"unknownDefault", R"([{"type":"Animator","states":[{"name":"A"}],"defaultState":"B"}])",
                "no default state named \"B\""},
        BadCase{"unknownStateMember", R"([{"type":"Animator","states":[{"name":"A","loop":true}]}])",
                "states[0]: unknown member \"loop\""}),
    [](const auto& info) { return info.param.what; });

}  // namespace
