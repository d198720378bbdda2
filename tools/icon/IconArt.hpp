#pragma once
// The game's icon as SVG: the player's body (a skin template seen from the front: its ball and
// the eyes and tuft on it) running up a curved road, in the colours of one theme. Everything
// is drawn on a 256-unit square; the PNG sizes are rasterised from this one drawing.

#include <string>
#include <vector>

namespace quorbel::icon {

/// A detail on the body's front: a disc (eye, pupil) or a cone seen from the side (tuft).
struct BodyDetail {
    enum class Shape { Disc, Cone };
    Shape shape = Shape::Disc;
    float x = 0.0f;       ///< body units right of the body's centre (the body is 1 unit across)
    float y = 0.0f;       ///< body units above it
    float radius = 0.0f;  ///< body units
    float height = 0.0f;  ///< cones only
    std::string color;    ///< "#RRGGBB"
};

/// The theme's colours the icon uses, as "#RRGGBB".
struct IconColors {
    std::string background;
    std::string road;
    std::string player;
    std::string trail;
};

/// The square's outline: the desktop's rounded tile, or the whole square for a platform that
/// cuts its own shape (the drawing keeps to the middle four fifths, a maskable icon's safe zone).
enum class Tile { Rounded, FullBleed };

class IconArt {
public:
    IconArt(IconColors colors, std::vector<BodyDetail> details);
    /// The whole SVG document.
    std::string svg(Tile tile = Tile::Rounded) const;

private:
    std::string road() const;
    std::string trail() const;
    std::string body() const;

    IconColors colors_;
    std::vector<BodyDetail> details_;
};

}  // namespace quorbel::icon
