// Image fill: the amount is clamped to 0..1 with NaN taken as 0, and the filled part of a
// bar grows from its origin.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include "UiFixture.hpp"
#include "platform/ui/UIImage.hpp"

namespace {

using engine::FillMethod;
using engine::FillOrigin;
using engine::UIImage;
using engine::UIRect;
using ui_test::UiFixture;

// The amount handed to the setter and the amount that must be read back. The label doubles as the
// test's name suffix, so it has to be unique and made of letters, digits or underscores.
struct FillCase {
    std::string what;
    float set;
    float want;
    friend void PrintTo(const FillCase& c, std::ostream* os) { *os << c.what; }
};

class FillAmountTest : public UiFixture, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillAmountTest, IsClampedToTheUnitRange) {
    auto& image = world.createObject("Bar").addComponent<UIImage>();
    // The amount can only be checked through the setter and getter pair, as the clamping happens
    // between the two.
    image.setFillAmount(GetParam().set);
    EXPECT_FLOAT_EQ(image.fillAmount(), GetParam().want);
}

constexpr float inf = std::numeric_limits<float>::infinity();

// NaN needs its own row because each ordered comparison with it is false, so a plain min/max clamp
// may let it through. EXPECT_FLOAT_EQ would then fail, as NaN equals nothing. The infinities must
// end at the nearer limit, and 0.37 must pass unchanged.
INSTANTIATE_TEST_SUITE_P(Amounts, FillAmountTest,
                         ::testing::Values(FillCase{"inside", 0.37f, 0.37f}, FillCase{"zero", 0.0f, 0.0f},
                                           FillCase{"one", 1.0f, 1.0f}, FillCase{"oneStepPast", 1.02f, 1.0f},
                                           FillCase{"negative", -0.2f, 0.0f}, FillCase{"infinity", inf, 1.0f},
                                           FillCase{"minusInfinity", -inf, 0.0f},
                                           FillCase{"nan", std::nanf(""), 0.0f}),
                         [](const auto& info) { return info.param.what; });

// The method and origin to set, and the part of the test's fixed bar that must remain, written as
// its min and max corners.
struct FilledRectCase {
    std::string what;
    FillMethod method;
    FillOrigin origin;
    UIRect want;
    friend void PrintTo(const FilledRectCase& c, std::ostream* os) { *os << c.what; }
};

class FilledRectTest : public UiFixture, public ::testing::WithParamInterface<FilledRectCase> {};

TEST_P(FilledRectTest, ShowsTheFilledPartFromTheOrigin) {
    auto& image = world.createObject("Bar").addComponent<UIImage>();
    image.fillMethod = GetParam().method;
    image.fillOrigin = GetParam().origin;
    // The bar below is 400 wide and 40 high, so a quarter is 100 across or 10 up. From the right
    // that leaves x from 400 to 500, and from the top y from 40 to 50, since y grows upwards here.
    image.setFillAmount(0.25f);
    const UIRect got = image.filledRect({{100, 10}, {500, 50}});
    EXPECT_FLOAT_EQ(got.min.x, GetParam().want.min.x);
    EXPECT_FLOAT_EQ(got.min.y, GetParam().want.min.y);
    EXPECT_FLOAT_EQ(got.max.x, GetParam().want.max.x);
    EXPECT_FLOAT_EQ(got.max.y, GetParam().want.max.y);
}

// None and Radial360 both give back the whole rect in spite of the 0.25. For the radial fill the
// rect cannot express the cut, so the caller must not take the result as the filled shape.
INSTANTIATE_TEST_SUITE_P(
    Methods, FilledRectTest,
    ::testing::Values(FilledRectCase{"none", FillMethod::None, FillOrigin::Left, {{100, 10}, {500, 50}}},
                      FilledRectCase{"fromLeft", FillMethod::Horizontal, FillOrigin::Left, {{100, 10}, {200, 50}}},
                      FilledRectCase{"fromRight", FillMethod::Horizontal, FillOrigin::Right, {{400, 10}, {500, 50}}},
                      FilledRectCase{"fromBottom", FillMethod::Vertical, FillOrigin::Bottom, {{100, 10}, {500, 20}}},
                      FilledRectCase{"fromTop", FillMethod::Vertical, FillOrigin::Top, {{100, 40}, {500, 50}}},
                      FilledRectCase{"radialIsTheRenderersCut", FillMethod::Radial360, FillOrigin::Top,
                                     {{100, 10}, {500, 50}}}),
    [](const auto& info) { return info.param.what; });

}  // namespace
