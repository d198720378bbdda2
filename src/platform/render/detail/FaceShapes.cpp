/*
 * Composes an emoji face as a list of circle and ring shapes without drawing anything. Shadow,
 * skin and highlight come first for every face, then the name picks the eyes and mouth. A local
 * builder turns positions and sizes given in units of the face radius into rectangles and styles.
 * The order of the calls is the drawing order, so later parts cover earlier ones.
 */
#include "platform/render/detail/FaceShapes.hpp"

#include <algorithm>

namespace engine::gl {

namespace {

constexpr float pi = 3.14159265f;

/// Builds a face in units of its radius R around its centre.
class FaceBuilder {
public:
    // The shorter side sets the radius: a 200 by 100 rectangle gives R = 50, and the face stays
    // round.
    FaceBuilder(const UIRect& rect, Color tint)
        : centre_(rect.center()), r_(std::min(rect.size().x, rect.size().y) * 0.5f), tint_(tint) {}

    std::vector<FacePart> parts;

    // The default sweep of 7 is just over a full turn (2 pi is about 6.28), so leaving out the arc
    // gives a whole disc.
    void disc(glm::vec2 at, float radius, Color color, float arcStart = 0.0f, float arcSweep = 7.0f) {
        ShapeStyle s;
        s.shape = Shape::Circle;
        s.color = color;
        s.arcStart = arcStart;
        s.arcSweep = arcSweep;
        add(at, radius, s);
    }
    void arc(glm::vec2 at, float radius, float thickness, float arcStart, float arcSweep, Color color) {
        ShapeStyle s;
        s.shape = Shape::Ring;
        s.color = color;
        s.thickness = thickness * r_;
        s.arcStart = arcStart;
        s.arcSweep = arcSweep;
        add(at, radius, s);
    }
    Color skin() const { return Color(1.0f, 0.80f, 0.22f, 1.0f) * tint_; }
    // Takes only the tint's alpha, so a coloured tint leaves the lines dark while a fade takes
    // them along.
    Color ink() const { return Color(0.27f, 0.16f, 0.09f, tint_.w); }

private:
    void add(glm::vec2 at, float radius, const ShapeStyle& style) {
        const glm::vec2 c = centre_ + at * r_;
        const glm::vec2 h(radius * r_);
        parts.push_back({UIRect{c - h, c + h}, style});
    }

    glm::vec2 centre_;
    float r_;
    Color tint_;
};

// Arcs are given from a start angle, counter-clockwise; pi is the left, 0 the right.
constexpr float upperStart = 0.0f;  // a frown or a closed happy eye: the upper half
constexpr float lowerStart = pi;    // a smile: the lower half

void eyes(FaceBuilder& f, float y, float size) {
    f.disc({-0.34f, y}, size, f.ink());
    f.disc({0.34f, y}, size, f.ink());
}

}  // namespace

std::vector<FacePart> FaceShapes::parts(std::string_view sprite, const UIRect& rect, Color tint) {
    FaceBuilder f(rect, tint);
    f.disc({0.0f, -0.04f}, 1.0f, Color(0.0f, 0.0f, 0.0f, 0.18f * tint.w));  // a soft ground shadow
    f.disc({0.0f, 0.0f}, 1.0f, f.skin());
    f.disc({-0.18f, 0.3f}, 0.45f, Color(1.0f, 1.0f, 1.0f, 0.18f * tint.w));  // a highlight
    const Color ink = f.ink();
    if (sprite == "emoji-sad") {
        eyes(f, 0.15f, 0.11f);
        // Adding 0.45 to the start and taking 0.9 off the sweep trims both ends alike: the arc
        // runs from 0.45 to pi - 0.45 and stays level.
        f.arc({0.0f, -0.62f}, 0.36f, 0.08f, upperStart + 0.45f, pi - 0.9f, ink);
        f.disc({0.36f, -0.08f}, 0.09f, Color(0.35f, 0.7f, 1.0f, tint.w));  // a tear
    } else if (sprite == "emoji-dizzy") {
        for (float x : {-0.34f, 0.34f}) {
            f.arc({x, 0.18f}, 0.17f, 0.05f, 0.0f, 1.6f * pi, ink);
            f.disc({x, 0.18f}, 0.05f, ink);
        }
        f.arc({0.0f, -0.42f}, 0.16f, 0.07f, 0.0f, 7.0f, ink);
    } else if (sprite == "emoji-surprised") {
        eyes(f, 0.22f, 0.13f);
        f.arc({-0.34f, 0.48f}, 0.16f, 0.05f, upperStart + 0.5f, pi - 1.0f, ink);
        f.arc({0.34f, 0.48f}, 0.16f, 0.05f, upperStart + 0.5f, pi - 1.0f, ink);
        f.disc({0.0f, -0.42f}, 0.19f, ink);
    } else if (sprite == "emoji-wink") {
        f.disc({-0.34f, 0.18f}, 0.11f, ink);
        f.arc({0.34f, 0.12f}, 0.15f, 0.06f, upperStart + 0.2f, pi - 0.4f, ink);
        f.arc({0.0f, -0.05f}, 0.55f, 0.08f, lowerStart + 0.45f, pi - 0.9f, ink);
    } else {
        f.arc({-0.34f, 0.12f}, 0.15f, 0.06f, upperStart + 0.2f, pi - 0.4f, ink);
        f.arc({0.34f, 0.12f}, 0.15f, 0.06f, upperStart + 0.2f, pi - 0.4f, ink);
        // The mouth reaches down to -0.12 - 0.52 = -0.64 and the tongue to -0.62, so the tongue
        // stays inside.
        f.disc({0.0f, -0.12f}, 0.52f, ink, lowerStart, pi);
        f.disc({0.0f, -0.42f}, 0.2f, Color(0.95f, 0.4f, 0.45f, tint.w), lowerStart, pi);  // the tongue
    }
    // A member of a local is not moved on return by itself; without the move the vector would be
    // copied.
    return std::move(f.parts);
}

}  // namespace engine::gl
