// The UI's batching keeps the picture: drawings that overlap are drawn in the order they came,
// whatever batches they land in, while drawings that don't overlap share a batch of their kind
// (a shop page's nine cards, locks and prices go out in one draw of each kind).

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "platform/render/detail/BatchPlan.hpp"

namespace {

using engine::UIRect;
using engine::gl::BatchPlan;

struct Drawing {
    UIRect rect;
    int kind;
};

bool overlap(const UIRect& a, const UIRect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

std::vector<std::size_t> placeAll(BatchPlan& plan, const std::vector<Drawing>& drawings) {
    plan.begin({540, 960});
    std::vector<std::size_t> batches;
    for (const Drawing& d : drawings) batches.push_back(plan.place(d.rect, d.kind));
    return batches;
}

TEST(BatchPlan, OverlappingDrawingsKeepTheirOrderInRandomScenes) {
    std::mt19937 random(20270104);
    std::uniform_real_distribution<float> x(-40.0f, 580.0f);
    std::uniform_real_distribution<float> y(-40.0f, 1000.0f);
    std::uniform_real_distribution<float> side(1.0f, 160.0f);
    std::uniform_int_distribution<int> kind(0, 5);
    BatchPlan plan;
    for (int scene = 0; scene < 200; ++scene) {
        std::vector<Drawing> drawings;
        for (int i = 0; i < 120; ++i) {
            const glm::vec2 min(x(random), y(random));
            drawings.push_back({UIRect{min, min + glm::vec2(side(random), side(random))}, kind(random)});
        }
        const std::vector<std::size_t> batch = placeAll(plan, drawings);
        for (std::size_t i = 0; i < drawings.size(); ++i) {
            ASSERT_EQ(plan.kind(batch[i]), drawings[i].kind);
            for (std::size_t j = i + 1; j < drawings.size(); ++j) {
                // In one batch, drawings go out in the order they came; across batches, batch order.
                if (overlap(drawings[i].rect, drawings[j].rect)) {
                    ASSERT_LE(batch[i], batch[j]) << "scene " << scene << ": drawing " << j << " would go under " << i;
                }
            }
        }
    }
}

TEST(BatchPlan, ApartDrawingsShareOneBatchOfEachKind) {
    // Nine cards in three rows, each with a card, a model over it, a lock and a price over that.
    std::vector<Drawing> drawings;
    drawings.push_back({UIRect{{0, 0}, {540, 960}}, 0});  // the screen's backdrop
    for (int n = 0; n < 9; ++n) {
        const glm::vec2 at(20.0f + 170.0f * static_cast<float>(n % 3), 200.0f + 170.0f * static_cast<float>(n / 3));
        drawings.push_back({UIRect{at, at + glm::vec2(150.0f)}, 0});
        drawings.push_back({UIRect{at + glm::vec2(40.0f), at + glm::vec2(110.0f)}, 5});
        drawings.push_back({UIRect{at + glm::vec2(5.0f, 120.0f), at + glm::vec2(30.0f, 145.0f)}, 4});
        drawings.push_back({UIRect{at + glm::vec2(20.0f, 5.0f), at + glm::vec2(130.0f, 30.0f)}, 1});
    }
    BatchPlan plan;
    const std::vector<std::size_t> batch = placeAll(plan, drawings);
    EXPECT_EQ(plan.size(), 4U);
    for (std::size_t i = 1; i < drawings.size(); ++i) EXPECT_EQ(batch[i], batch[(i - 1) % 4 + 1]) << i;
}

TEST(BatchPlan, ADrawingOverAnotherKindComesAfterIt) {
    struct Case {
        const char* what;
        std::vector<Drawing> drawings;
        std::vector<std::size_t> batches;
    };
    const UIRect left{{0, 0}, {100, 100}};
    const UIRect right{{300, 0}, {400, 100}};
    const UIRect middle{{50, 0}, {350, 100}};
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<Case> cases = {
        {"apart from everything it joins the first batch of its kind",
         {{left, 0}, {right, 1}, {UIRect{{150, 0}, {250, 100}}, 0}},
         {0, 1, 0}},
        {"over the other kind it goes after it", {{left, 0}, {right, 1}, {right, 0}}, {0, 1, 2}},
        {"the same kind over itself stays in its batch", {{left, 0}, {left, 0}}, {0, 0}},
        {"over another kind it opens a batch after it", {{left, 0}, {left, 1}, {left, 0}}, {0, 1, 2}},
        {"over its own kind beside the other kind, it joins its own", {{left, 0}, {right, 1}, {left, 0}}, {0, 1, 0}},
        {"it joins the batch of its kind it lies on, past a later batch of another kind",
         {{left, 0}, {right, 1}, {right, 0}, {middle, 1}, {UIRect{{360, 0}, {400, 100}}, 0}},
         {0, 1, 2, 3, 2}},
        {"off the picture it is clamped onto its edge",
         {{left, 0}, {UIRect{{-500, -500}, {-400, -400}}, 1}, {UIRect{{0, 0}, {4, 4}}, 0}},
         {0, 1, 2}},
        {"a rect that is not finite covers everything", {{right, 1}, {UIRect{{0, 0}, {inf, 10}}, 0}, {left, 1}}, {0, 1, 2}},
    };
    BatchPlan plan;
    for (const Case& c : cases) EXPECT_EQ(placeAll(plan, c.drawings), c.batches) << c.what;
}

}  // namespace
