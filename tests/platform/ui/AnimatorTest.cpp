// Animator: triggers switch states by their table; a state's end event reaches its object as
// a message exactly once, on the frame its time is up, counted through the real frame loop
// (the time scale stretches it unless the animator counts real time); every activation
// restarts the default state; triggers set by a sibling while the object is being shown are
// not lost whatever the component order.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "UiFixture.hpp"
#include "platform/ui/Animator.hpp"

namespace {

using engine::Animator;
using engine::GameObject;
using ui_test::UiFixture;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using Heard = std::vector<std::pair<std::string, std::uint64_t>>;

/// Answers messages by name, noting the frame each arrived in.
class Listener : public engine::Cloneable<Listener, engine::Component> {
public:
    Listener(Heard& heard, std::vector<std::string> names) : heard_(&heard), names_(std::move(names)) {}
    std::function<void(const std::string&)> then;

protected:
    void awake() override {
        for (const std::string& name : names_) {
            answer(name, [this, name] {
                heard_->emplace_back(name, world().time().frameCount());
                if (then) then(name);
            });
        }
    }

private:
    Heard* heard_;
    std::vector<std::string> names_;
};

/// Sets a trigger on its object's animator whenever the object is shown, as a reward panel does.
class ShowOnEnable : public engine::Cloneable<ShowOnEnable, engine::Behaviour> {
protected:
    void onEnable() override {
        if (auto* a = gameObject().getComponent<Animator>()) a->setTrigger("showDiamond");
    }
};

/// Runs a function with the frame number in each of its updates.
class Script : public engine::Behaviour {
public:
    explicit Script(std::function<void(std::uint64_t)> action) : action_(std::move(action)) {}
    void update() override { action_(world().time().frameCount()); }

private:
    std::function<void(std::uint64_t)> action_;
};

class AnimatorTest : public UiFixture {
protected:
    /// The reward panel's machine: Idle holds; "showDiamond" plays Show for 1 s, whose end
    /// calls hideDiamonds and returns to Idle.
    static void rewardStates(Animator& a) {
        a.addState({.name = "Idle"})
            .addState({.name = "Show", .duration = 1.0f, .endEvent = "hideDiamonds", .next = "Idle"})
            .addTrigger("showDiamond", "Show");
    }
    Animator& panel(GameObject& o) {
        o.addComponent<Listener>(heard, std::vector<std::string>{"hideDiamonds"});
        auto& a = o.addComponent<Animator>();
        rewardStates(a);
        return a;
    }
    std::uint64_t frame() const { return world.time().frameCount(); }

    Heard heard;
};

TEST_F(AnimatorTest, TriggersSwitchStatesByTheirTable) {
    Animator& a = panel(world.createObject("Panel"));
    EXPECT_EQ(a.currentState(), "Idle");
    EXPECT_FLOAT_EQ(a.normalizedTime(), 1.0f);  // a holding state is at rest

    EXPECT_TRUE(a.setTrigger("showDiamond"));
    EXPECT_EQ(a.currentState(), "Show");
    frames(30);
    EXPECT_NEAR(a.normalizedTime(), 0.5f, 1e-4f);

    EXPECT_FALSE(a.setTrigger("hideDiamond"));
    EXPECT_FALSE(a.play("Gone"));
    EXPECT_EQ(a.currentState(), "Show");
    // The same trigger again plays its state from the start.
    EXPECT_TRUE(a.setTrigger("showDiamond"));
    EXPECT_FLOAT_EQ(a.normalizedTime(), 0.0f);
}

struct TimingCase {
    std::string what;
    float timeScale;
    bool unscaled;
    int wantFrames;  // frames after the trigger until the end event; 0: never
    friend void PrintTo(const TimingCase& c, std::ostream* os) { *os << c.what; }
};

class EndEventTimingTest : public AnimatorTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(EndEventTimingTest, ArrivesOnceOnTheFrameTheStateEnds) {
    Animator& a = panel(world.createObject("Panel"));
    a.useUnscaledTime = GetParam().unscaled;
    frames(2);
    world.time().setTimeScale(GetParam().timeScale);
    const std::uint64_t triggered = frame();
    a.setTrigger("showDiamond");
    frames(300);

    if (GetParam().wantFrames == 0) {
        EXPECT_THAT(heard, IsEmpty());
        EXPECT_EQ(a.currentState(), "Show");
        return;
    }
    EXPECT_THAT(heard, ElementsAre(std::pair{std::string("hideDiamonds"), triggered + GetParam().wantFrames}));
    EXPECT_EQ(a.currentState(), "Idle");
}

INSTANTIATE_TEST_SUITE_P(TimeScales, EndEventTimingTest,
                         ::testing::Values(TimingCase{"normal", 1.0f, false, 60}, TimingCase{"halfSpeed", 0.5f, false, 120},
                                           TimingCase{"doubleSpeed", 2.0f, false, 30},
                                           TimingCase{"stopped", 0.0f, false, 0},
                                           TimingCase{"unscaledAtHalfSpeed", 0.5f, true, 60},
                                           TimingCase{"unscaledWhilePaused", 0.0f, true, 60}),
                         [](const auto& info) { return info.param.what; });

struct ShowCase {
    std::string what;
    bool showerBeforeAnimator;  // component order on the panel
    bool scriptBeforePanel;     // whether the showing behaviour updates before the animator
    friend void PrintTo(const ShowCase& c, std::ostream* os) { *os << c.what; }
};

class ShowPanelTest : public AnimatorTest, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(ShowPanelTest, ShownPanelPlaysItsTriggeredStateAndCreditsOnceAfterOneSecond) {
    // Another behaviour shows the panel in its update of frame 10, as the level's reward wait
    // does, and sets the trigger again on frame 110, as a granted double claim does; the
    // panel's own component sets the trigger as the panel is shown.
    GameObject* shown = nullptr;
    Animator* animator = nullptr;
    auto level = [&](std::uint64_t frame) {
        if (frame == 10) {
            shown->setActive(true);
            EXPECT_EQ(animator->currentState(), "Show");
        }
        if (frame == 110) animator->setTrigger("showDiamond");
    };
    if (GetParam().scriptBeforePanel) world.createObject("Level").addComponent<Script>(level);
    GameObject& o = world.createObject("DiamondMenu");
    shown = &o;
    o.setActive(false);
    if (GetParam().showerBeforeAnimator) o.addComponent<ShowOnEnable>();
    animator = &panel(o);
    if (!GetParam().showerBeforeAnimator) o.addComponent<ShowOnEnable>();
    if (!GetParam().scriptBeforePanel) world.createObject("Level").addComponent<Script>(level);

    frames(100);
    EXPECT_THAT(heard, ElementsAre(std::pair{std::string("hideDiamonds"), std::uint64_t{70}}));
    EXPECT_EQ(animator->currentState(), "Idle");

    // Now the animator runs; the second show still counts from the frame after the trigger,
    // whether the trigger came before the animator's update or after it.
    frames(100);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1].second, 170u);
}

INSTANTIATE_TEST_SUITE_P(Orders, ShowPanelTest,
                         ::testing::Values(ShowCase{"showerFirstScriptFirst", true, true},
                                           ShowCase{"showerFirstScriptLast", true, false},
                                           ShowCase{"animatorFirstScriptFirst", false, true},
                                           ShowCase{"animatorFirstScriptLast", false, false}),
                         [](const auto& info) { return info.param.what; });

TEST_F(AnimatorTest, EveryActivationRestartsTheDefaultState) {
    GameObject& o = world.createObject("Panel");
    Animator& a = panel(o);
    a.setDefaultState("Show");
    o.setActive(false);
    o.setActive(true);
    frames(30);
    ASSERT_EQ(a.currentState(), "Show");

    o.setActive(false);
    frames(10);
    o.setActive(true);
    EXPECT_EQ(a.currentState(), "Show");
    EXPECT_FLOAT_EQ(a.normalizedTime(), 0.0f);
    const std::uint64_t shown = frame();
    frames(100);
    // Only the second showing ends: the first was cut short by hiding.
    EXPECT_THAT(heard, ElementsAre(std::pair{std::string("hideDiamonds"), shown + 60}));
}

TEST_F(AnimatorTest, ChainedStatesKeepTimeAndZeroLengthStatesPassInTheSameFrame) {
    GameObject& o = world.createObject("Prompt");
    o.addComponent<Listener>(heard, std::vector<std::string>{"a", "z", "b"});
    auto& an = o.addComponent<Animator>();
    an.addState({.name = "A", .duration = 0.5f, .endEvent = "a", .next = "Z"})
        .addState({.name = "Z", .duration = 0.0f, .endEvent = "z", .next = "B"})
        .addState({.name = "B", .duration = 0.5f, .endEvent = "b", .next = "Rest"})
        .addState({.name = "Rest"});
    const std::uint64_t start = frame();
    frames(120);
    EXPECT_THAT(heard, ElementsAre(std::pair{std::string("a"), start + 30}, std::pair{std::string("z"), start + 30},
                                   std::pair{std::string("b"), start + 60}));
    EXPECT_EQ(an.currentState(), "Rest");
}

TEST_F(AnimatorTest, TimePastAStatesEndCarriesIntoTheNextOnLongFrames) {
    // Long frames (the windowed loop allows up to 0.1 s) overshoot a state's end; the next
    // state keeps the overshoot so the sequence still ends on time.
    GameObject& o = world.createObject("Prompt");
    o.addComponent<Listener>(heard, std::vector<std::string>{"a", "b"});
    o.addComponent<Animator>()
        .addState({.name = "A", .duration = 0.25f, .endEvent = "a", .next = "B"})
        .addState({.name = "B", .duration = 0.25f, .endEvent = "b", .next = "Rest"})
        .addState({.name = "Rest"});
    for (int i = 0; i < 8; ++i) world.runFrame(0.1f);
    EXPECT_THAT(heard, ElementsAre(std::pair{std::string("a"), std::uint64_t{3}}, std::pair{std::string("b"), std::uint64_t{5}}));
}

TEST_F(AnimatorTest, AStateWithoutNextHoldsAtItsEndAndEndsOnce) {
    GameObject& o = world.createObject("Alert");
    o.addComponent<Listener>(heard, std::vector<std::string>{"shown"});
    auto& a = o.addComponent<Animator>();
    a.addState({.name = "Hidden"}).addState({.name = "ShowBuyAlert", .duration = 0.5f, .endEvent = "shown"});
    a.addTrigger("showBuyAlert", "ShowBuyAlert");
    a.setTrigger("showBuyAlert");
    frames(90);
    EXPECT_THAT(heard, ElementsAre(std::pair{std::string("shown"), std::uint64_t{30}}));
    EXPECT_EQ(a.currentState(), "ShowBuyAlert");
    EXPECT_FLOAT_EQ(a.normalizedTime(), 1.0f);
}

TEST_F(AnimatorTest, WhatTheEndEventDoesWinsOverTheNextState) {
    GameObject& o = world.createObject("Panel");
    auto& listener = o.addComponent<Listener>(heard, std::vector<std::string>{"hideDiamonds"});
    auto& a = o.addComponent<Animator>();
    rewardStates(a);
    a.addState({.name = "Gone"});
    listener.then = [&](const std::string&) { a.play("Gone"); };
    a.setTrigger("showDiamond");
    frames(70);
    EXPECT_EQ(a.currentState(), "Gone");
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(AnimatorTest, ALoopOfZeroLengthStatesCannotHangAFrame) {
    GameObject& o = world.createObject("Spinner");
    o.addComponent<Listener>(heard, std::vector<std::string>{"tick"});
    o.addComponent<Animator>().addState({.name = "Loop", .duration = 0.0f, .endEvent = "tick", .next = "Loop"});
    frames(2);
    EXPECT_GT(heard.size(), 1u);
    EXPECT_LE(heard.size(), 64u);  // bounded per frame, and it goes on next frame
}

TEST_F(AnimatorTest, ACopyKeepsTheMachineButStartsAfresh) {
    GameObject& o = world.createObject("Panel");
    Animator& a = panel(o);
    a.setTrigger("showDiamond");
    frames(30);
    GameObject& copy = world.instantiate(o);
    Animator* c = copy.getComponent<Animator>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->currentState(), "Idle");
    EXPECT_TRUE(c->setTrigger("showDiamond"));
    EXPECT_EQ(c->currentState(), "Show");
    EXPECT_NEAR(a.normalizedTime(), 0.5f, 1e-4f);
}

}  // namespace
