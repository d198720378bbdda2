/*
 * Lays decorative pieces along both sides of a level's road, coloured between the road and the
 * background. start reads the path, the camera and the materials and derives a seed from the two
 * colours and the road's length, so the same level gets the same scenery. layOut walks along each
 * side, drawPiece draws a candidate, clearOfRoad drops those too near any stretch of road, and
 * place turns the rest into objects. The layout depends on the order of the random draws, so an
 * added or removed draw changes the pieces after it.
 */
#include "scenes/RoadsideScenery.hpp"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/GameObject.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/World.hpp"
#include "platform/graphics/Camera.hpp"
#include "platform/graphics/Material.hpp"
#include "platform/graphics/MaterialLibrary.hpp"
#include "platform/graphics/MeshRenderer.hpp"
#include "platform/graphics/Primitives.hpp"
#include "platform/path/BezierPathComponent.hpp"

namespace quorbel {

namespace {

// Folds the four channels into h by xor and multiply, with unsigned wraparound. The result can be
// the starting value of another call, so the order of channels and of calls matters. A channel of
// 0.5 enters as 128.
std::uint64_t hashColor(engine::Color c, std::uint64_t h) {
    for (int i = 0; i < 4; ++i) {
        // In 8-bit steps: the colours a theme is written in.
        h ^= static_cast<std::uint64_t>(std::lround(std::clamp(c[i], 0.0f, 1.0f) * 255.0f));
        h *= 0x100000001B3ULL;
    }
    return h;
}

// The deck's band at a road point: from under its slab to the height its obstacles reach.
constexpr float deckBelow = 1.5f;
constexpr float deckAbove = 5.0f;
// Columns and towers reach far below, into the camera's haze: it begins a little under the
// deck (the eye rides some 8 m over it) and is whole before a column's foot, so the pieces
// melt downward into the sky instead of ending in the air.
constexpr float columnHeight = 22.0f;
constexpr float hazeBelowEye = 10.0f;
// The 0.3 is the smallest drop drawPiece gives a tall piece, so the highest possible foot is
// checked. The right side comes to 30.3 plus deckClearance.
static_assert(hazeBelowEye + engine::Camera::hazeDepth < 8.0f + RoadsideScenery::deckClearance + 0.3f + columnHeight,
              "a column's foot must lie in the whole haze");

/// Road points a metre apart, to keep pieces clear of.
std::vector<glm::vec3> roadSamples(const engine::VertexPath& path) {
    // A road of 2.5 metres gives points at 0, 1, 2 and 2.5. The end is added separately because
    // the loop can stop almost a metre short; on a whole length it may appear twice, which costs
    // only one more test.
    std::vector<glm::vec3> samples;
    const float length = path.length();
    for (float d = 0.0f; d <= length; d += 1.0f) samples.push_back(path.pointAtDistance(d, engine::EndOfPathInstruction::Stop));
    samples.push_back(path.pointAtDistance(length, engine::EndOfPathInstruction::Stop));
    return samples;
}

// Tests a piece against the whole road and not just the point it was drawn for, since the road may
// bend back past it.
bool clearOfRoad(const RoadsideScenery::Piece& piece, const std::vector<glm::vec3>& road, float roadWidth) {
    // Half the diagonal of the footprint holds for any turn about the vertical. A base of 3 by 4
    // reaches 2.5.
    const float reach = 0.5f * std::hypot(piece.size.x, piece.size.z);
    const float keepOff = 0.5f * roadWidth + RoadsideScenery::sideClearance + reach;
    const float top = piece.centre.y + 0.5f * piece.size.y;
    const float bottom = piece.centre.y - 0.5f * piece.size.y;
    for (const glm::vec3& p : road) {
        const float dx = piece.centre.x - p.x;
        const float dz = piece.centre.z - p.z;
        if (dx * dx + dz * dz >= keepOff * keepOff) continue;
        // Being close from the side is allowed if the piece lies wholly below or above the deck's
        // band. For a road point at height 10, it is refused when its top is above 8.5 less
        // deckClearance and its bottom is below 15.
        if (top > p.y - deckBelow - RoadsideScenery::deckClearance && bottom < p.y + deckAbove) return false;
    }
    return true;
}

// Draws the size, height and distance of one piece beside roadPoint. outward must be a level unit
// vector. How many numbers are drawn depends on the family.
RoadsideScenery::Piece drawPiece(RoadsideScenery::Family family, glm::vec3 roadPoint, glm::vec3 outward,
                                 float roadWidth, engine::Random& draws) {
    using Family = RoadsideScenery::Family;
    RoadsideScenery::Piece piece;
    piece.family = family;
    float top = 0.0f;
    float width = 0.0f;
    float farther = 0.0f;
    switch (family) {
        case Family::Columns:
        case Family::Towers:
            width = draws.range(1.0f, 2.0f);
            top = roadPoint.y - RoadsideScenery::deckClearance - draws.range(0.3f, 3.2f);
            piece.size = glm::vec3(width, columnHeight, width);
            farther = draws.range(1.0f, 8.0f);
            break;
        case Family::Blocks:
            // Slabs, not cubes: nothing beside the road may pass for the body's pieces.
            width = draws.range(1.6f, 3.2f);
            top = roadPoint.y - RoadsideScenery::deckClearance - draws.range(1.2f, 6.0f);
            // A width of 2 gives a slab 2 wide, 0.6 high and 1.6 deep.
            piece.size = glm::vec3(width, 0.3f * width, 0.8f * width);
            farther = draws.range(0.5f, 8.0f);
            break;
        case Family::Orbs:
            width = draws.range(0.9f, 2.2f);
            top = roadPoint.y - RoadsideScenery::deckClearance - draws.range(0.8f, 5.5f);
            piece.size = glm::vec3(width);
            farther = draws.range(0.5f, 8.0f);
            break;
    }
    piece.turn = family == Family::Orbs || family == Family::Towers ? 0.0f : draws.range(0.0f, 90.0f);
    // The lighter colour only on the tall pieces, which nothing of the play resembles.
    const bool tall = family == Family::Columns || family == Family::Towers;
    // The draw stands left of the && so that low pieces use up a number too. Swapping the operands
    // would change every later piece.
    piece.light = draws.range(0.0f, 1.0f) < 0.35f && tall;
    // 0.71 of the width is just over half the diagonal of a square base, so on a straight road
    // even a turned piece passes clearOfRoad.
    const float side = 0.5f * roadWidth + RoadsideScenery::sideClearance + 0.71f * width + farther;
    piece.centre = roadPoint + outward * side;
    // Replaces the road's height, so that the upper face lies at top whatever the piece's height.
    piece.centre.y = top - 0.5f * piece.size.y;
    return piece;
}

}  // namespace

// Picks two families from the colours alone, and they always differ, because the second lies 1 to
// 3 steps after the first. For a hash of 11 the first is 3 and the second (3 + 1 + 2) % 4 = 2. The
// casts rely on families numbered 0 to 3.
std::pair<RoadsideScenery::Family, RoadsideScenery::Family> RoadsideScenery::familiesFor(engine::Color road,
                                                                                          engine::Color background) {
    const std::uint64_t h = hashColor(background, hashColor(road, 0xCBF29CE484222325ULL));
    const int first = static_cast<int>(h % 4);
    const int second = (first + 1 + static_cast<int>((h / 4) % 3)) % 4;
    return {static_cast<Family>(first), static_cast<Family>(second)};
}

std::vector<RoadsideScenery::Piece> RoadsideScenery::layOut(const engine::VertexPath& path, float roadWidth,
                                                           std::pair<Family, Family> families, std::uint64_t seed) {
    std::vector<Piece> pieces;
    const std::vector<glm::vec3> road = roadSamples(path);
    // Draws of its own: the game's random sequence is never touched.
    engine::Random draws(seed);
    for (float side : {1.0f, -1.0f}) {
        // The start is shifted by up to one spacing, and the steps vary from 0.7 to 1.3 of it, so
        // the two sides do not line up.
        for (float d = openingClear + draws.range(0.0f, spacing); d < path.length(); d += spacing * draws.range(0.7f, 1.3f)) {
            const glm::vec3 forward = path.directionAtDistance(d, engine::EndOfPathInstruction::Stop);
            // Flattening the heading makes the push purely sideways. A road running along +z gives
            // +x for side 1.
            const glm::vec3 flat(forward.x, 0.0f, forward.z);
            // A nearly vertical heading has no sideways direction, and normalizing it would divide
            // by about zero.
            if (glm::dot(flat, flat) < 1e-6f) continue;
            // Right of the road, seen along it, for side 1.
            const glm::vec3 outward = side * glm::normalize(glm::vec3(flat.z, 0.0f, -flat.x));
            const Family family = draws.range(0.0f, 1.0f) < 0.6f ? families.first : families.second;
            const Piece piece = drawPiece(family, path.pointAtDistance(d, engine::EndOfPathInstruction::Stop), outward,
                                          roadWidth, draws);
            // A refused piece is not drawn again, so a gap remains there.
            if (clearOfRoad(piece, road, roadWidth)) pieces.push_back(piece);
        }
    }
    return pieces;
}

engine::Color RoadsideScenery::mainColor(engine::Color road, engine::Color background) {
    return engine::Color(glm::mix(glm::vec3(background), glm::vec3(road), 0.55f), 1.0f);
}

// Mixes in less road than mainColor, then goes 18 percent of the way to white. A channel with
// background 0 and road 1 becomes 0.3, then 0.426.
engine::Color RoadsideScenery::lightColor(engine::Color road, engine::Color background) {
    return engine::Color(glm::mix(glm::mix(glm::vec3(background), glm::vec3(road), 0.3f), glm::vec3(1.0f), 0.18f), 1.0f);
}

// Does nothing unless the path, a main camera and the material library are all present. The
// colours are read once, so the level's theme must already be applied.
void RoadsideScenery::start() {
    engine::BezierPathComponent* along = path.get();
    engine::Camera* camera = engine::Camera::main(world());
    auto* library = world().service<engine::MaterialLibrary>();
    if (along == nullptr || camera == nullptr || library == nullptr) return;
    const engine::Color road = library->get("Road")->color();
    const engine::Color background = camera->backgroundColor;
    camera->hazeBelow = hazeBelowEye;
    library->get("Scenery")->setColor(mainColor(road, background));
    library->get("SceneryLight")->setColor(lightColor(road, background));
    // The length counts in sixteenths of a metre, so levels with the same colours but different
    // lengths get different layouts.
    const std::uint64_t seed = hashColor(background, hashColor(road, static_cast<std::uint64_t>(std::lround(along->path().length() * 16.0f))));
    for (const Piece& piece : layOut(along->path(), roadWidth, familiesFor(road, background), seed)) place(piece);
}

// Creates one piece as a child of this object. Pieces share the two scenery materials that start
// has coloured.
void RoadsideScenery::place(const Piece& piece) {
    engine::GameObject& o = world().createObject("Piece", &gameObject());
    auto& renderer = o.addComponent<engine::MeshRenderer>();
    glm::vec3 scale = piece.size;
    switch (piece.family) {
        case Family::Columns:
        case Family::Blocks: renderer.mesh = engine::Primitives::cube(); break;
        case Family::Towers:
            // Few sides: a tower is seen small and in the haze, and there are many of them.
            renderer.mesh = engine::Primitives::cylinder({.segments = 10});
            // A tower 22 high gets a vertical scale of 11.
            scale.y *= 0.5f;  // the cylinder stands two units tall
            break;
        case Family::Orbs: renderer.mesh = engine::Primitives::sphere({.segments = 12, .rings = 8}); break;
    }
    auto* library = world().service<engine::MaterialLibrary>();
    renderer.materials = {library->get(piece.light ? "SceneryLight" : "Scenery")};
    renderer.castShadows = false;
    renderer.detail = true;
    o.transform().setPosition(piece.centre);
    o.transform().setRotation(glm::angleAxis(glm::radians(piece.turn), glm::vec3(0.0f, 1.0f, 0.0f)));
    o.transform().setLocalScale(scale);
}

}  // namespace quorbel
