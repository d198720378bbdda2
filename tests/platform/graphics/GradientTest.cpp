// Gradient evaluation: linear between sorted keys, ends held, times clamped, colour and alpha
// keyed separately.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/effects/Gradient.hpp"

namespace {

using engine::Color;
using engine::Gradient;

// One row of the table. The name becomes part of the test's name, so it must be unique and hold
// letters, digits or underscores.
struct GradientCase {
    std::string name;
    Gradient gradient;
    float time;
    Color expected;
};

const Color white{1, 1, 1, 1};
const Color red{1, 0, 0, 1};
const Color blue{0, 0, 1, 1};

// The flash effect's gradient: the skin colour fading to transparent black.
Gradient flash() { return Gradient({{red, 0.0f}, {Color(0, 0, 0, 1), 1.0f}}, {{1.0f, 0.0f}, {0.0f, 1.0f}}); }

// Each gradient takes its colour keys first and its alpha keys second, and an empty alpha list
// reads as opaque. BetweenInnerKeys works out as (0.5 - 0.2) / (0.8 - 0.2) = 0.5, half red and
// half blue. ThreeColourKeys at 0.75 lies halfway from white at 0.5 to blue at 1, which gives
// (0.5, 0.5, 1).
std::vector<GradientCase> cases() {
    return {
        {"FlashStart", flash(), 0.0f, {1, 0, 0, 1}},
        {"FlashQuarter", flash(), 0.25f, {0.75f, 0, 0, 0.75f}},
        {"FlashEnd", flash(), 1.0f, {0, 0, 0, 0}},
        {"ClampedBelow", flash(), -3.0f, {1, 0, 0, 1}},
        {"ClampedAbove", flash(), 7.0f, {0, 0, 0, 0}},
        {"NoKeysIsOpaqueWhite", Gradient(), 0.4f, white},
        {"OneKeyHolds", Gradient({{blue, 0.6f}}, {{0.5f, 0.3f}}), 0.1f, {0, 0, 1, 0.5f}},
        {"EndsHeldBeforeFirstKey", Gradient({{red, 0.2f}, {blue, 0.8f}}, {}), 0.1f, red},
        {"EndsHeldAfterLastKey", Gradient({{red, 0.2f}, {blue, 0.8f}}, {}), 0.9f, blue},
        {"BetweenInnerKeys", Gradient({{red, 0.2f}, {blue, 0.8f}}, {}), 0.5f, {0.5f, 0, 0.5f, 1}},
        {"UnsortedKeysAreSorted", Gradient({{blue, 1.0f}, {red, 0.0f}}, {{0.0f, 1.0f}, {1.0f, 0.0f}}), 0.25f, {0.75f, 0, 0.25f, 0.75f}},
        {"KeyColourAlphaIgnored", Gradient({{Color(1, 1, 1, 0), 0.0f}}, {}), 0.5f, white},
        {"ThreeColourKeys", Gradient({{red, 0.0f}, {white, 0.5f}, {blue, 1.0f}}, {}), 0.75f, {0.5f, 0.5f, 1, 1}},
        // Two keys at one time make a step: the first holds up to that time, the second after it.
        {"SameTimeKeysHoldUpToTheStep", Gradient({{red, 0.5f}, {blue, 0.5f}}, {}), 0.5f, red},
        {"SameTimeKeysStepAfter", Gradient({{red, 0.5f}, {blue, 0.5f}}, {}), 0.51f, blue},
        {"KeyTimesClamped", Gradient({{red, -1.0f}, {blue, 2.0f}}, {}), 0.5f, {0.5f, 0, 0.5f, 1}},
    };
}

// GoogleTest finds this by argument-dependent lookup and prints the row's name on a failure, where
// it would otherwise dump the struct's bytes.
void PrintTo(const GradientCase& c, std::ostream* out) { *out << c.name; }

class GradientEvaluate : public ::testing::TestWithParam<GradientCase> {};

// Compares channel by channel with a small tolerance, since blending rounds, and names the channel
// that is off.
TEST_P(GradientEvaluate, GivesTheBlendedColour) {
    const GradientCase& c = GetParam();
    const Color got = c.gradient.evaluate(c.time);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], c.expected[i], 1e-5f) << "channel " << i;
}

// The name generator replaces the default numbering, so a failing row can be picked out by its
// name.
INSTANTIATE_TEST_SUITE_P(Table, GradientEvaluate, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return info.param.name; });

TEST(Gradient, KeepsItsKeysSorted) {
    const Gradient g({{blue, 0.9f}, {red, 0.1f}}, {{0.2f, 0.7f}, {0.8f, 0.3f}});
    // Stops the test before the indexing below if a key was lost.
    ASSERT_EQ(g.colorKeys().size(), 2u);
    EXPECT_EQ(g.colorKeys()[0].time, 0.1f);
    // Alpha keys are sorted by time too, not by value: 0.8 at time 0.3 comes before 0.2 at time
    // 0.7.
    EXPECT_EQ(g.alphaKeys()[0].alpha, 0.8f);
}

}  // namespace
