#pragma once
// What stands beside the road: columns, towers, floating slabs or orbs in the theme's own
// colours (the road's colour mixed into the background), sinking into the haze below the deck.
// Pure decoration: nothing collides, nothing is tagged, nothing moves, no random draw of the
// game is taken, so a run plays to the same frame with or without it. Every piece is a
// `detail` mesh: a renderer drawing at low quality leaves it out.
//
// Its object is put in the level scene; on its first frame (the theme has been painted by
// then) it gives the camera its haze below the deck and lays the pieces out along the path,
// two of the four families per theme, at spots drawn from a hash of the path and the colours
// (the same level in the same theme always looks the same). Pieces keep clear of every part of the road, the deck's underside
// included, so none pokes through a road that bends back over it.

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Behaviour.hpp"
#include "platform/core/Color.hpp"
#include "platform/core/Ref.hpp"

namespace engine {
class BezierPathComponent;
class VertexPath;
}  // namespace engine

namespace quorbel {

class RoadsideScenery : public engine::Behaviour {
public:
    /// The four kinds of piece; a theme shows two.
    enum class Family { Columns, Towers, Blocks, Orbs };

    /// One piece as laid out: where its box's centre stands, its size and its turn about the
    /// vertical (degrees).
    struct Piece {
        Family family = Family::Columns;
        glm::vec3 centre{0.0f};
        glm::vec3 size{1.0f};
        float turn = 0.0f;
        /// Drawn in the lighter of the two scenery colours.
        bool light = false;
    };

    /// The path the pieces stand along and the road's width; set by the scene builder.
    engine::Ref<engine::BezierPathComponent> path;
    float roadWidth = 3.0f;

    /// Metres between one piece and the next along the road (each side draws its own).
    static constexpr float spacing = 11.0f;
    /// Nearest a piece comes to the road's edge, sideways, and below the deck at any road point.
    static constexpr float sideClearance = 1.6f;
    static constexpr float deckClearance = 0.6f;
    /// Road at the start left bare: the camera waits behind the start, and a piece there would
    /// fill a lower corner of a wide window, large and leaning, with nothing to stand on.
    static constexpr float openingClear = 12.0f;

    /// The two families a theme of these colours shows.
    static std::pair<Family, Family> familiesFor(engine::Color road, engine::Color background);
    /// The pieces along `path` for a road `roadWidth` wide in those families; `seed` picks the spots.
    static std::vector<Piece> layOut(const engine::VertexPath& path, float roadWidth,
                                     std::pair<Family, Family> families, std::uint64_t seed);
    /// The scenery's two colours, from the theme's road and background.
    static engine::Color mainColor(engine::Color road, engine::Color background);
    static engine::Color lightColor(engine::Color road, engine::Color background);

    void start() override;

private:
    void place(const Piece& piece);
};

}  // namespace quorbel
