#include "IconArt.hpp"

#include <cstdio>
#include <sstream>
#include <utility>

namespace quorbel::icon {

namespace {
// Where the body sits on the square and how large: a body unit is `scale` icon units.
constexpr float centreX = 128.0f;
constexpr float centreY = 150.0f;
constexpr float scale = 120.0f;

/// `color` ("#RRGGBB") moved `amount` of the way to `toward` (0 black, 255 white).
std::string mixed(const std::string& color, int toward, float amount) {
    char out[8];
    unsigned channels[3] = {0, 0, 0};
    std::sscanf(color.c_str(), "#%2x%2x%2x", &channels[0], &channels[1], &channels[2]);
    for (unsigned& c : channels) c = static_cast<unsigned>(static_cast<float>(c) + (static_cast<float>(toward) - static_cast<float>(c)) * amount + 0.5f);
    std::snprintf(out, sizeof out, "#%02X%02X%02X", channels[0], channels[1], channels[2]);
    return out;
}

std::string number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(v));
    return text;
}
}  // namespace

IconArt::IconArt(IconColors colors, std::vector<BodyDetail> details)
    : colors_(std::move(colors)), details_(std::move(details)) {}

std::string IconArt::road() const {
    // A road coming from below the square, curving away to the top right and narrowing with
    // distance, as the level camera sees it.
    return "  <path d=\"M 14 256 C 60 196 136 168 132 104 C 130 70 146 40 176 18 L 196 18 C 178 40 170 66 178 100 "
           "C 192 160 236 196 256 214 L 256 256 Z\" fill=\"" +
           colors_.road + "\"/>\n";
}

std::string IconArt::trail() const {
    // The trail streams back down the road from under the body and fades.
    return "  <path d=\"M 104 196 C 104 220 112 240 120 256 L 158 256 C 158 240 154 220 152 196 Z\" "
           "fill=\"url(#trail)\"/>\n";
}

std::string IconArt::body() const {
    const float radius = 0.5f * scale;
    std::ostringstream out;
    out << "  <circle cx=\"" << number(centreX) << "\" cy=\"" << number(centreY) << "\" r=\"" << number(radius)
        << "\" fill=\"url(#shade)\"/>\n";
    for (const BodyDetail& d : details_) {
        const float x = centreX + d.x * scale;
        const float y = centreY - d.y * scale;
        if (d.shape == BodyDetail::Shape::Disc) {
            out << "  <circle cx=\"" << number(x) << "\" cy=\"" << number(y) << "\" r=\"" << number(d.radius * scale)
                << "\" fill=\"" << d.color << "\"/>\n";
        } else {
            // The cone stands on the body's top, its base at y, its tip above.
            const float half = d.radius * scale;
            const float base = y + 0.5f * d.height * scale;
            const float tip = y - 0.5f * d.height * scale;
            out << "  <path d=\"M " << number(x - half) << ' ' << number(base) << " L " << number(x) << ' '
                << number(tip) << " L " << number(x + half) << ' ' << number(base) << " Z\" fill=\"" << d.color
                << "\"/>\n";
        }
    }
    return out.str();
}

std::string IconArt::svg(Tile tile) const {
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">\n"
        << "  <defs>\n"
        << "    <clipPath id=\"tile\"><rect width=\"256\" height=\"256\" rx=\"" << (tile == Tile::Rounded ? 48 : 0)
        << "\"/></clipPath>\n"
        << "    <radialGradient id=\"shade\" cx=\"0.38\" cy=\"0.32\" r=\"0.75\">\n"
        << "      <stop offset=\"0\" stop-color=\"" << mixed(colors_.player, 255, 0.45f) << "\"/>\n"
        << "      <stop offset=\"0.5\" stop-color=\"" << colors_.player << "\"/>\n"
        << "      <stop offset=\"1\" stop-color=\"" << mixed(colors_.player, 0, 0.3f) << "\"/>\n"
        << "    </radialGradient>\n"
        << "    <linearGradient id=\"trail\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">\n"
        << "      <stop offset=\"0\" stop-color=\"" << colors_.trail << "\" stop-opacity=\"0.9\"/>\n"
        << "      <stop offset=\"1\" stop-color=\"" << colors_.trail << "\" stop-opacity=\"0\"/>\n"
        << "    </linearGradient>\n"
        << "  </defs>\n"
        << "  <g clip-path=\"url(#tile)\">\n"
        << "  <rect width=\"256\" height=\"256\" fill=\"" << colors_.background << "\"/>\n"
        << road() << trail() << body() << "  </g>\n"
        << "</svg>\n";
    return out.str();
}

}  // namespace quorbel::icon
