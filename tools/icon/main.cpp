// quorbel-icon: writes the game's icon as SVG from a skin template and a theme of the shipped
// theme list, so the icon is the game's own body in the game's own colours.
//   quorbel-icon <skin.json> <colors.json> <theme name> <out.svg> [<full-bleed.svg>]
// The second file is the same drawing filling the whole square, for the platforms that cut
// their own shape out of an icon (a web app's maskable icon, the iPhone's home screen).

#include <cstdio>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "IconArt.hpp"

namespace {

using quorbel::icon::BodyDetail;
using quorbel::icon::IconColors;

nlohmann::json readJson(const std::string& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error(file + ": can't be read");
    try {
        return nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(file + ": " + e.what());
    }
}

std::string colour(const nlohmann::json& theme, const char* member) {
    static const std::regex rgb("#[0-9A-Fa-f]{6}");
    const std::string value = theme.value(member, std::string());
    if (!std::regex_match(value, rgb)) throw std::runtime_error(std::string("theme member ") + member + ": not #RRGGBB");
    return value;
}

IconColors themeColors(const nlohmann::json& list, const std::string& name) {
    for (const auto& theme : list) {
        if (theme.is_object() && theme.value("name", std::string()) == name) {
            return IconColors{colour(theme, "background"), colour(theme, "raodcolor"), colour(theme, "player"),
                              colour(theme, "playertrails")};
        }
    }
    throw std::runtime_error("no theme named " + name);
}

/// The facing details of the skin: children of its "Details" child in front of its centre.
std::vector<BodyDetail> bodyDetails(const nlohmann::json& skin) {
    std::vector<BodyDetail> details;
    for (const auto& child : skin.value("children", nlohmann::json::array())) {
        if (child.value("name", std::string()) != "Details") continue;
        for (const auto& part : child.value("children", nlohmann::json::array())) {
            const auto position = part.value("position", std::vector<float>{0, 0, 0});
            if (position.size() != 3 || position[2] < 0.0f) continue;
            for (const auto& component : part.value("components", nlohmann::json::array())) {
                if (component.value("type", std::string()) != "MeshRenderer") continue;
                BodyDetail d;
                d.shape = component.value("mesh", std::string()) == "cone" ? BodyDetail::Shape::Cone
                                                                           : BodyDetail::Shape::Disc;
                d.x = position[0];
                d.y = position[1];
                d.radius = component.value("radius", 0.1f);
                d.height = component.value("height", 0.0f);
                d.color = component.value("color", std::string("#FFFFFF"));
                details.push_back(d);
            }
        }
    }
    return details;
}

void write(const std::string& file, const std::string& svg) {
    std::ofstream out(file);
    out << svg;
    if (!out.flush()) throw std::runtime_error(file + ": can't be written");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5 && argc != 6) {
        std::fprintf(stderr, "usage: quorbel-icon <skin.json> <colors.json> <theme name> <out.svg> [<full-bleed.svg>]\n");
        return 64;
    }
    try {
        const quorbel::icon::IconArt art(themeColors(readJson(argv[2]), argv[3]), bodyDetails(readJson(argv[1])));
        write(argv[4], art.svg(quorbel::icon::Tile::Rounded));
        if (argc == 6) write(argv[5], art.svg(quorbel::icon::Tile::FullBleed));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quorbel-icon: %s\n", e.what());
        return 1;
    }
    return 0;
}
