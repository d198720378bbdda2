// UI drawing read back from the screen: fills cut the shape where they should, every sprite
// name draws inside its rect and nowhere else, texts sit where their alignment puts them, and
// a panel with an animator pops in.

#include <gtest/gtest.h>

#include <functional>

#include "platform/core/World.hpp"
#include "platform/ui/Animator.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UIImage.hpp"
#include "platform/ui/UIText.hpp"
#include "platform/render/RenderFixture.hpp"

namespace {

using test_support::RenderFixture;

class UiRender : public RenderFixture {
protected:
    /// Starts a game and switches to a scene holding only a canvas that `build` fills.
    void uiScene(std::function<void(engine::World&, engine::GameObject&)> build) {
        quorbel::SessionSettings s;
        s.network = false;
        startGame(s);
        session_->runFrames(1);
        // The loader keeps its own copy of `build`, since it stays registered with the world after
        // this function returns. It creates no camera, so pixels the UI leaves uncovered show the
        // renderer's no-camera colour.
        world().scenes().add("UiOnly", [build](engine::World& w, std::string_view) {
            engine::GameObject& root = w.createObject("Canvas");
            root.addComponent<engine::Canvas>();
            // The root has to fill the window, because at() measures from the middle of the
            // picture and expects centred items there.
            root.addComponent<engine::RectTransform>().stretch();
            build(w, root);
            return engine::SceneResult{};
        });
        // ASSERT_TRUE leaves only this helper, so a test goes on to its own drawFrame() even when
        // the scene failed to load.
        ASSERT_TRUE(world().loadSceneNow("UiOnly")) << world().lastSceneError();
    }
    /// A centred object `size` canvas units big (half that in pixels in the 540 × 960 window).
    static engine::GameObject& centred(engine::World& w, engine::GameObject& parent, glm::vec2 size) {
        engine::GameObject& o = w.createObject("Item", &parent);
        auto& rect = o.addComponent<engine::RectTransform>();
        rect.sizeDelta = size;
        return o;
    }
    /// The pixel at a point given in halves of a `halfSize` pixel square around the centre (y up).
    static engine::Color at(const engine::Image& image, glm::vec2 relative, float halfSize) {
        // Image rows count from the top while `relative` points up, hence the flip. In a 540 × 960
        // picture, (0.5, 0.5) with a half size of 100 is the point (320, 530) from the bottom
        // left, which is column 320, row 429.
        const glm::vec2 centre(image.width * 0.5f, image.height * 0.5f);
        const glm::vec2 p = centre + relative * halfSize;
        return image.pixel(static_cast<int>(p.x), image.height - 1 - static_cast<int>(p.y));
    }
    // What an uncovered pixel looks like in uiScene(), where there is no camera to supply a
    // background.
    static constexpr engine::Color clear = engine::Renderer::noCameraColor;
    static constexpr engine::Color ink{1.0f, 0.5f, 0.1f, 1.0f};
};

struct FillCase {
    const char* name;
    engine::FillMethod method;
    engine::FillOrigin origin;
    bool clockwise;
    float amount;
    glm::vec2 filled;  // in halves of the image, y up
    glm::vec2 empty;
};

// Takes the parameter through WithParamInterface because RenderFixture already derives from
// ::testing::Test; TestWithParam would bring in a second Test base.
class UiFill : public UiRender, public ::testing::WithParamInterface<FillCase> {};

TEST_P(UiFill, ShowsOnlyTheFilledPart) {
    const FillCase& c = GetParam();
    uiScene([&](engine::World& w, engine::GameObject& canvas) {
        auto& image = centred(w, canvas, {400, 400}).addComponent<engine::UIImage>();
        image.sprite = "rect";
        image.color = ink;
        image.fillMethod = c.method;
        image.fillOrigin = c.origin;
        image.fillClockwise = c.clockwise;
        image.setFillAmount(c.amount);
    });
    const engine::Image image = drawFrame();
    // One point must be filled and the other empty, so a wrong origin, a wrong direction or a fill
    // that ignores its amount fails. The item is 400 canvas units, or 200 pixels, across, which
    // makes 100 its half size.
    EXPECT_LT(difference(at(image, c.filled, 100.0f), ink), 0.02f);
    EXPECT_LT(difference(at(image, c.empty, 100.0f), clear), 0.02f);
}

// A vertical fill of 0.25 from the bottom covers y from -1 to -0.5, so -0.75 is ink and 0 is not.
// A radial quarter from the top covers the upper right when clockwise and the upper left
// otherwise. For the 0.9 fill, (0.5, 0.5) lies 225 degrees clockwise from the bottom, inside the
// 324 that are filled; its empty point lies outside the item altogether.
INSTANTIATE_TEST_SUITE_P(
    Fills, UiFill,
    ::testing::Values(
        FillCase{"HorizontalFromLeft", engine::FillMethod::Horizontal, engine::FillOrigin::Left, true, 0.5f, {-0.5f, 0.0f}, {0.5f, 0.0f}},
        FillCase{"HorizontalFromRight", engine::FillMethod::Horizontal, engine::FillOrigin::Right, true, 0.5f, {0.5f, 0.0f}, {-0.5f, 0.0f}},
        FillCase{"VerticalFromBottom", engine::FillMethod::Vertical, engine::FillOrigin::Bottom, true, 0.25f, {0.0f, -0.75f}, {0.0f, 0.0f}},
        FillCase{"VerticalFromTop", engine::FillMethod::Vertical, engine::FillOrigin::Top, true, 0.25f, {0.0f, 0.75f}, {0.0f, 0.0f}},
        FillCase{"RadialFromTopClockwise", engine::FillMethod::Radial360, engine::FillOrigin::Top, true, 0.25f, {0.5f, 0.5f}, {-0.5f, 0.5f}},
        FillCase{"RadialFromTopCounterClockwise", engine::FillMethod::Radial360, engine::FillOrigin::Top, false, 0.25f, {-0.5f, 0.5f}, {0.5f, 0.5f}},
        FillCase{"RadialFromRightClockwise", engine::FillMethod::Radial360, engine::FillOrigin::Right, true, 0.25f, {0.5f, -0.5f}, {0.5f, 0.5f}},
        FillCase{"RadialAlmostFull", engine::FillMethod::Radial360, engine::FillOrigin::Bottom, true, 0.9f, {0.5f, 0.5f}, {2.0f, 0.0f}}),
    [](const auto& info) { return std::string(info.param.name); });

class UiSprite : public UiRender, public ::testing::WithParamInterface<const char*> {};

TEST_P(UiSprite, DrawsInsideItsRectOnly) {
    uiScene([](engine::World& w, engine::GameObject& canvas) {
        auto& image = centred(w, canvas, {400, 400}).addComponent<engine::UIImage>();
        // GetParam() is a static member, so this lambda can call it without capturing the test.
        image.sprite = GetParam();
        image.color = {1, 1, 1, 1};
    });
    const engine::Image image = drawFrame();
    EXPECT_EQ(renderer_->stats().glErrors, 0);
    int drawn = 0;
    // Every third pixel from -99 to 99 gives 67 steps each way, 4489 samples in all, none of them
    // beyond the item's 100-pixel half size.
    for (int y = -99; y < 100; y += 3) {
        for (int x = -99; x < 100; x += 3) {
            if (difference(at(image, {x / 100.0f, y / 100.0f}, 100.0f), clear) > 0.1f) ++drawn;
        }
    }
    // More than 374 samples must show something. The upper bound for named shapes below is 4264,
    // so at least about a twentieth of the square has to stay background.
    EXPECT_GT(drawn, 67 * 67 / 12) << "too little of the shape shows";
    const std::string sprite = GetParam();
    if (sprite != "" && sprite != "rect") {
        // A named shape is more than its rect: a name the renderer does not know comes out
        // as a plain rectangle and fails here.
        EXPECT_LT(drawn, 67 * 67 * 19 / 20) << "drawn as a plain rectangle";
    }
    std::string file = sprite.empty() ? "plain" : sprite;
    saveArtifact(image, "sprite-" + file + ".png");
    // 1.1 half sizes is 110 pixels from the centre, 10 beyond each edge of the item.
    for (glm::vec2 outside : {glm::vec2(1.1f, 0.0f), glm::vec2(-1.1f, 0.0f), glm::vec2(0.0f, 1.1f), glm::vec2(0.0f, -1.1f)}) {
        EXPECT_LT(difference(at(image, outside, 100.0f), clear), 0.02f);
    }
}

INSTANTIATE_TEST_SUITE_P(Sprites, UiSprite,
                         ::testing::Values("", "rect", "rounded", "circle", "ring", "diamond", "bolt", "video", "rays",
                                           "play", "shop", "share", "star", "gear", "check", "lock", "price",
                                           "emoji-sad", "emoji-dizzy", "emoji-surprised", "emoji-wink", "emoji-happy"),
                         [](const auto& info) {
                             // Looks at the first character, not the pointer, to catch an empty
                             // name, which gtest would refuse. It refuses hyphens too, so
                             // "emoji-sad" becomes emoji_sad.
                             std::string name = *info.param ? info.param : "plain";
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

struct AlignCase {
    const char* name;
    engine::HorizontalAlignment alignment;
    // Without a printer gtest dumps the raw bytes, padding included, into each test's name.
    friend void PrintTo(const AlignCase& c, std::ostream* os) { *os << c.name; }
};

class UiTextAlign : public UiRender, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(UiTextAlign, InkSitsWhereTheAlignmentPutsIt) {
    uiScene([](engine::World& w, engine::GameObject& canvas) {
        auto& text = centred(w, canvas, {800, 200}).addComponent<engine::UIText>();
        // Straight capitals without descenders make the ink's box as high as the capitals. The
        // word also reads the same from both ends, so the middle of its ink is the middle of the
        // text.
        text.text = "HIH";
        text.fontSize = 100;
        text.color = {1, 1, 1, 1};
        text.horizontalAlignment = GetParam().alignment;
    });
    const engine::Image image = drawFrame();
    // The rect is 400 × 100 pixels around the centre.
    const int left = image.width / 2 - 200;
    const int right = image.width / 2 + 200;
    // The bounds start inside out, so the first ink pixel sets all four. With no ink, last stays
    // at -1, below first, and the assertion after the loops stops the test.
    int first = image.width;
    int last = -1;
    int top = image.height;
    int bottom = -1;
    // The scan reaches 10 rows and 20 columns past the rect on each side, so text that spills over
    // moves the bounds and doesn't go unseen.
    for (int y = image.height / 2 - 60; y < image.height / 2 + 60; ++y) {
        for (int x = left - 20; x < right + 20; ++x) {
            // Half the channel range decides what counts as ink, which leaves out the faint pixels
            // of smoothed glyph edges.
            if (difference(image.pixel(x, y), clear) < 0.5f) continue;
            first = std::min(first, x);
            last = std::max(last, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    ASSERT_GE(last, first) << "no text drawn";
    // Capitals are centred up and down whatever the alignment across.
    EXPECT_NEAR((top + bottom) * 0.5, image.height / 2.0, 3.0);
    EXPECT_NEAR(bottom - top, 36.0, 6.0) << "a 50-pixel line has capitals about 36 pixels high";
    // A glyph has a little blank space at its sides, so the edge checks allow 8 pixels. In centred
    // text that space is equal on both sides and cancels out, so 3 are enough.
    switch (GetParam().alignment) {
        case engine::HorizontalAlignment::Left: EXPECT_NEAR(first, left, 8); break;
        case engine::HorizontalAlignment::Right: EXPECT_NEAR(last, right, 8); break;
        case engine::HorizontalAlignment::Center: EXPECT_NEAR((first + last) * 0.5, image.width / 2.0, 3.0); break;
    }
}

INSTANTIATE_TEST_SUITE_P(Alignments, UiTextAlign,
                         ::testing::Values(AlignCase{"Left", engine::HorizontalAlignment::Left},
                                           AlignCase{"Center", engine::HorizontalAlignment::Center},
                                           AlignCase{"Right", engine::HorizontalAlignment::Right}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiRender, APanelWithAnAnimatorPopsIn) {
    uiScene([](engine::World& w, engine::GameObject& canvas) {
        engine::GameObject& panel = centred(w, canvas, {400, 400});
        panel.addComponent<engine::UIImage>().color = ink;
        // Nothing here asks for the state to be played: adding it to the animator has to be enough
        // to start it.
        panel.addComponent<engine::Animator>().addState(engine::AnimatorState{.name = "Show", .duration = 1.0f});
    });
    // 90 pixels from the centre of a panel that reaches 100 at full size, so this point stays
    // background until the panel has grown to about nine tenths.
    const glm::vec2 nearEdge(0.9f, 0.0f);
    const engine::Image early = drawFrame();
    EXPECT_LT(difference(at(early, nearEdge, 100.0f), clear), 0.02f) << "drawn full size at once";
    // The centre must already be ink, which tells a small panel from one that isn't drawn at all.
    EXPECT_LT(difference(at(early, {0.0f, 0.0f}, 100.0f), ink), 0.02f);
    // Has to outlast the one-second state; with too few frames the point near the edge could still
    // be background.
    session_->runFrames(70);
    const engine::Image settled = drawFrame();
    EXPECT_LT(difference(at(settled, nearEdge, 100.0f), ink), 0.02f);
}

}  // namespace
