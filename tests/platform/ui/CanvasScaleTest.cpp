// Canvas scale: the reference canvas (1080 × 1920) maps to the window by a blend between
// matching width and height, or expands to fit it whole; degenerate sizes give 1 rather than
// infinities.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "UiFixture.hpp"

namespace {

using ui_test::UiFixture;

// Checks the factor scaleFor returns for a given window size. Each row carries a match weight and
// a mode, and one parameterised test writes both to the fixture's canvas before asking for the
// scale. A separate test spoils the reference size instead of the window.
struct ScaleCase {
    std::string what;
    glm::vec2 window;
    float match;
    float want;
    engine::ScreenMatchMode mode = engine::ScreenMatchMode::MatchWidthOrHeight;
    // googletest finds this friend by argument-dependent lookup, so a failing row is printed by
    // its name.
    friend void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.what; }
};

class CanvasScaleTest : public UiFixture, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(CanvasScaleTest, ScalesTheReferenceCanvasToTheWindow) {
    engine::Canvas& c = canvas();
    c.matchWidthOrHeight = GetParam().match;
    c.screenMatchMode = GetParam().mode;
    EXPECT_NEAR(c.scaleFor(GetParam().window), GetParam().want, 1e-5f);
}

// The blend is geometric: at 0.5, 1920 × 1080 gives sqrt(1.778 × 0.5625) = 1, where a plain
// average would give about 1.17. Expand takes the smaller ratio and ignores the match value: 800 ×
// 900 gives min(0.741, 0.469) = 0.469.
INSTANTIATE_TEST_SUITE_P(
    Windows, CanvasScaleTest,
    ::testing::Values(ScaleCase{"halfSize", {540, 960}, 0.5f, 0.5f}, ScaleCase{"reference", {1080, 1920}, 0.5f, 1.0f},
                      ScaleCase{"halfSizeMatchWidth", {540, 960}, 0.0f, 0.5f},
                      ScaleCase{"landscapeBlend", {1920, 1080}, 0.5f, 1.0f},
                      ScaleCase{"landscapeMatchWidth", {1920, 1080}, 0.0f, 1920.0f / 1080.0f},
                      ScaleCase{"landscapeMatchHeight", {1920, 1080}, 1.0f, 1080.0f / 1920.0f},
                      ScaleCase{"tallPhoneBlend", {1080, 2400}, 0.5f, std::sqrt(2400.0f / 1920.0f)},
                      ScaleCase{"noWidth", {0, 960}, 0.5f, 1.0f}, ScaleCase{"negative", {-540, 960}, 0.5f, 1.0f},
                      // Expand: the whole reference rect fits, whatever the window's shape.
                      ScaleCase{"expandLandscape", {960, 540}, 0.5f, 540.0f / 1920.0f, engine::ScreenMatchMode::Expand},
                      ScaleCase{"expandTallPhone", {1080, 2400}, 0.5f, 1.0f, engine::ScreenMatchMode::Expand},
                      ScaleCase{"expandSquare", {800, 900}, 0.5f, 900.0f / 1920.0f, engine::ScreenMatchMode::Expand},
                      ScaleCase{"expandNoHeight", {540, 0}, 0.5f, 1.0f, engine::ScreenMatchMode::Expand}),
    [](const auto& info) { return info.param.what; });

TEST_F(UiFixture, CanvasWithoutReferenceSizeScalesByOne) {
    engine::Canvas& c = canvas();
    // The window is valid here, so only the zero reference width, which would make the width ratio
    // 540 / 0, can call for the fallback.
    c.referenceResolution = {0, 1920};
    EXPECT_FLOAT_EQ(c.scaleFor({540, 960}), 1.0f);
}

}  // namespace
