// Where a shatter lands, on every shipped level: ten hits spread along each road, and after
// each the pieces that went through the deck (above it inside the road's width one frame,
// below it there the next, or below it from the start) are counted half a second and three
// seconds later; pieces near the camera, where they would cover the screen and its menus, are
// looked for all along. A piece that falls off an edge or an end of the road and drifts under
// another bend later did not go through.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "platform/path/BezierPathComponent.hpp"
#include "platform/path/RoadMeshComponent.hpp"
#include "ambient/CameraMovement.hpp"
#include "support/LevelFixture.hpp"

namespace {

constexpr int hitsPerLevel = 10;
constexpr int halfSecond = 30;
constexpr int threeSeconds = 180;
// Nearer than this to the camera a piece fills a good part of the screen.
constexpr float cameraClearance = 1.5f;

int shippedLevelCount() {
    int count = 0;
    while (std::filesystem::exists(std::filesystem::path(QUORBEL_SOURCE_DIR "/assets/levels") /
                                   ("Level" + std::to_string(count) + ".json"))) {
        ++count;
    }
    return count;
}

class ShatterLanding : public test_support::LevelFixture {
protected:
    /// Where a piece is against the road: over or under the deck within the road's width.
    enum class Side { Over, Under, Outside };

    Side sideOf(glm::vec3 p, float& along) {
        const engine::VertexPath& path = body().pathCreator->path();
        along = path.closestDistanceTo(p);
        const glm::vec3 centre = path.pointAtDistance(along, engine::EndOfPathInstruction::Stop);
        const glm::vec3 right = path.rotationAtDistance(along, engine::EndOfPathInstruction::Stop) * glm::vec3(1, 0, 0);
        const glm::vec3 offset = p - centre;
        // Past either end of the road the nearest path point is the end itself: off the road.
        if (along <= 1e-3f || along >= path.length() - 1e-3f) return Side::Outside;
        // A cube tipping over an edge keeps its centre over the deck until the centre is past it.
        if (std::abs(glm::dot(offset, right)) >= engine::roadWidthAt(road().settings, along) * 0.5f) return Side::Outside;
        return offset.y < 0.0f ? Side::Under : Side::Over;
    }

    /// Follows every piece frame by frame, marking those that crossed the deck or started under it.
    struct Tracker {
        bool started = false;
        // The deck's heights; a piece more than a step's fall away from them can't cross it.
        float lowest = 0.0f;
        float highest = 0.0f;
        std::vector<glm::vec3> last;
        std::vector<Side> side;
        std::vector<float> along;
        std::vector<bool> crossed;
    };
    /// Pieces through the deck so far.
    static int through(const Tracker& t) { return static_cast<int>(std::count(t.crossed.begin(), t.crossed.end(), true)); }
    void track(Tracker& t) {
        const std::size_t n = pieces().childCount();
        t.side.resize(n, Side::Outside);
        t.along.resize(n, 0.0f);
        t.crossed.resize(n, false);
        t.last.resize(n, glm::vec3(0.0f));
        if (!t.started) {
            const auto& points = body().pathCreator->path().points();
            const auto [low, high] = std::minmax_element(points.begin(), points.end(),
                                                         [](glm::vec3 a, glm::vec3 b) { return a.y < b.y; });
            t.lowest = low->y;
            t.highest = high->y;
        }
        for (std::size_t i = 0; i < n; ++i) {
            const glm::vec3 p = pieces().child(i).transform().position();
            // Unmoved (asleep), already counted, or too far above or below the deck to cross it
            // before the next look (pieces fly well under a metre a frame): nothing to learn.
            if (t.started && (t.crossed[i] || p == t.last[i])) continue;
            t.last[i] = p;
            if (t.started && (p.y > t.highest + 1.0f || p.y < t.lowest - 1.0f)) {
                t.side[i] = Side::Outside;
                continue;
            }
            float along = 0.0f;
            const Side now = sideOf(p, along);
            // The same stretch of road on both frames: over it, then under it.
            const bool crossing = t.side[i] == Side::Over && std::abs(along - t.along[i]) < 1.0f;
            if (!t.crossed[i] && now == Side::Under && (crossing || !t.started)) {
                t.crossed[i] = true;
            }
            t.side[i] = now;
            t.along[i] = along;
        }
        t.started = true;
    }
    /// Where the camera settles behind a body at `p`: its follow offset from there.
    glm::vec3 cameraBehind(glm::vec3 p) {
        return p + world().find("Main Camera")->getComponent<quorbel::CameraMovement>()->offset;
    }
    /// The nearest any piece out on the road is to `camera`.
    float nearestTo(glm::vec3 camera) {
        float nearest = 1e9f;
        for (std::size_t i = 0; i < pieces().childCount(); ++i) {
            if (!pieces().child(i).activeSelf()) continue;
            nearest = std::min(nearest, glm::distance(pieces().child(i).transform().position(), camera));
        }
        return nearest;
    }
    /// The pieces out on the road (the level keeps its one set put away between hits).
    std::size_t piecesOut() {
        std::size_t out = 0;
        for (std::size_t i = 0; i < pieces().childCount(); ++i) out += pieces().child(i).activeSelf() ? 1 : 0;
        return out;
    }
    engine::GameObject& pieces() { return *body().expoldObjects; }
    engine::RoadMeshComponent& road() { return *world().find("Level")->getComponent<engine::RoadMeshComponent>(); }

    /// Stands the body at rest on the road at path distance `d` and shatters it there.
    void hitAt(float d) {
        body().gameObject().setActive(true);
        body().distanceTravelled = d;
        body().placeAt(d);
        const glm::vec3 onPath = body().pathCreator->path().pointAtDistance(d, engine::EndOfPathInstruction::Stop);
        // A unit-sphere skin rests with its centre half a unit over the deck.
        body().transform().setPosition(onPath + glm::vec3(0, 0.5f, 0));
        body().explode();
    }
};

// Ten hits along each level, one after another, each followed for three seconds: the level's
// one set of pieces is re-armed at each, as at a hit after a continue. Each hit's camera is
// where the camera settles behind the body it shattered. One test per level, so they run side
// by side.
class ShatterLandingOnLevel : public ShatterLanding, public ::testing::WithParamInterface<int> {};

TEST_P(ShatterLandingOnLevel, NoPieceGoesThroughTheRoadOrIntoTheCamera) {
    const int n = GetParam();
    loadShippedLevel(n);
    frames(1, false);
    const float length = body().pathCreator->path().length();
    for (int hit = 0; hit < hitsPerLevel; ++hit) {
        const float at = length * (static_cast<float>(hit) + 0.5f) / hitsPerLevel;
        hitAt(at);
        const glm::vec3 camera = cameraBehind(body().transform().position());
        ASSERT_EQ(piecesOut(), 64u);
        float nearest = 1e9f;
        Tracker tracker;
        track(tracker);
        int early = 0;
        for (int f = 1; f <= threeSeconds; ++f) {
            frames(1, false);
            track(tracker);
            nearest = std::min(nearest, nearestTo(camera));
            if (f == halfSecond) early = through(tracker);
        }
        EXPECT_EQ(early, 0) << "Level" << n << " hit at " << at << ": through the deck within 0.5 s";
        EXPECT_EQ(through(tracker), 0) << "Level" << n << " hit at " << at << ": through the deck within 3 s";
        EXPECT_GT(nearest, cameraClearance) << "Level" << n << " hit at " << at << ": a piece reached the camera";
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, ShatterLandingOnLevel, ::testing::Range(0, shippedLevelCount()),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

// Every shipped level is covered: the range above is not empty by accident.
TEST(ShatterLandingLevels, TheShippedLevelsAreFound) { EXPECT_GT(shippedLevelCount(), 0); }

}  // namespace
