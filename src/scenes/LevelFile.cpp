/*
 * Turns the JSON text of one level into a LevelData. load checks the file's size, reads it and
 * hands the text to parse, which runs one reader per section on a local LevelData. Each reader
 * returns true when its section is good and otherwise leaves a reason in the error string, so the
 * first failure ends the chain. The caller's LevelData is replaced after every reader has agreed,
 * and the reason goes back with the file name in front. Apart from the anchors, sections may be
 * missing and then keep the defaults of LevelData.
 */
#include "scenes/LevelFile.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include <glm/geometric.hpp>

#include "platform/core/JsonNumber.hpp"

namespace quorbel {

namespace {

using nlohmann::json;

// 1048576 bytes. Checked by load before the file is opened, so an oversized file costs no memory.
constexpr std::size_t maxLevelBytes = 1u << 20;
constexpr std::size_t maxAnchors = 4096;
constexpr std::size_t maxObstacles = 1024;
// Beyond this floats are too coarse to tell anchors a unit apart, and a camera further out
// sees nothing of the road. Obstacle distances share the bound.
constexpr float maxCoordinate = 1e5f;
// Points of the sampled road (its anchor polygon's length over the spacing). The longest shipped
// level has under a thousand; a million takes seconds to build and is nothing anyone can play.
constexpr float maxRoadPoints = 100000.0f;

/// Three numbers, each within ±maxCoordinate.
bool readVec3(const json& v, glm::vec3& out) {
    // Exactly three elements: a longer list is refused rather than cut short.
    if (!v.is_array() || v.size() != 3) return false;
    for (const auto& e : v) {
        // The type test must come first, since get throws on a value that is not a number. The
        // range is compared as double, so 1e300 is refused before it is narrowed to float.
        if (!engine::isFloatNumber(e) || std::fabs(e.get<double>()) > maxCoordinate) return false;
    }
    out = glm::vec3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
    return true;
}

/// Reads an optional number member within [min, max]; false with `error` on a bad one.
bool readNumber(const json& o, const char* member, float& out, float min, float max, const std::string& where,
                std::string& error) {
    // A missing member is not an error: `out` keeps the value it came with, which is the default
    // from LevelData.
    auto it = o.find(member);
    if (it == o.end()) return true;
    // Compared as floats: the ends are floats, and 0.05 written in a file must meet 0.05f.
    if (!engine::isFloatNumber(*it) || it->get<float>() < min || it->get<float>() > max) {
        std::ostringstream s;
        s << where << "\"" << member << "\" must be a number from " << min << " to " << max;
        error = s.str();
        return false;
    }
    out = it->get<float>();
    return true;
}

// The chain of && stops at the first bad member, and that one is reported. The lower limit of the
// spacing keeps it above zero, which checkRoadLength needs because it divides by it.
bool readRoad(const json& level, LevelData& out, std::string& error) {
    auto it = level.find("road");
    if (it == level.end()) return true;
    if (!it->is_object()) {
        error = "\"road\" must be an object";
        return false;
    }
    return readNumber(*it, "width", out.roadWidth, 0.5f, 50.0f, "road: ", error) &&
           readNumber(*it, "thickness", out.roadThickness, 0.05f, 10.0f, "road: ", error) &&
           readNumber(*it, "tiling", out.textureTiling, 0.0f, 100.0f, "road: ", error) &&
           readNumber(*it, "spacing", out.pathSpacing, 0.05f, 5.0f, "road: ", error);
}

// The one section a level cannot leave out. Two points are the least that make a path, and later
// code takes the first anchor without checking. Points are appended, so `out` must come in with an
// empty list.
bool readAnchors(const json& level, LevelData& out, std::string& error) {
    auto it = level.find("anchors");
    if (it == level.end() || !it->is_array() || it->size() < 2 || it->size() > maxAnchors) {
        error = "\"anchors\" must be a list of 2 to " + std::to_string(maxAnchors) + " points";
        return false;
    }
    for (std::size_t i = 0; i < it->size(); ++i) {
        glm::vec3 p;
        if (!readVec3((*it)[i], p)) {
            error = "anchors[" + std::to_string(i) + "] must be three numbers from -100000 to 100000";
            return false;
        }
        out.anchors.push_back(p);
    }
    return true;
}

/// Read after the road, whose spacing decides how many points the anchors make.
bool checkRoadLength(const LevelData& level, std::string& error) {
    double length = 0.0;
    for (std::size_t i = 1; i < level.anchors.size(); ++i) length += glm::distance(level.anchors[i - 1], level.anchors[i]);
    // With the default spacing of 0.4 the limit is reached at about 40000 units of road; with the
    // smallest spacing, 0.05, at about 5000.
    if (length / level.pathSpacing <= maxRoadPoints) return true;
    error = "the road through \"anchors\" is too long for its spacing (at most 100000 points)";
    return false;
}

// `where` is the start of the error line, such as "obstacles[3]: ". Only the form of the name is
// checked here; whether such a template exists is found out when the scene places it.
bool readObstacle(const json& o, const std::string& where, ObstaclePlacement& out, std::string& error) {
    if (!o.is_object() || !o.contains("prefab") || !o["prefab"].is_string()) {
        error = where + "needs a \"prefab\" name";
        return false;
    }
    out.prefab = o["prefab"].get<std::string>();
    // Template names are file names in one folder: no path may sneak in, and no control
    // character, since a name no template has is quoted in the one error line.
    const bool control = std::any_of(out.prefab.begin(), out.prefab.end(),
                                     [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
    // The ban on dots also refuses "Gate.json": the name is given without its extension.
    if (out.prefab.empty() || control || out.prefab.find_first_of("/\\.") != std::string::npos) {
        error = where + "\"prefab\" must be a plain template name";
        return false;
    }
    // Tested apart because readNumber accepts a missing member, which would quietly put the group
    // at distance 0.
    if (!o.contains("distance")) {
        error = where + "needs a \"distance\"";
        return false;
    }
    // A negative speed is allowed and flips the sign of the template's own speed. Offset, speed
    // and phase may be left out.
    return readNumber(o, "distance", out.distance, 0.0f, maxCoordinate, where, error) &&
           readNumber(o, "offset", out.offset, -50.0f, 50.0f, where, error) &&
           readNumber(o, "speed", out.speed, -20.0f, 20.0f, where, error) &&
           readNumber(o, "phase", out.phase, 0.0f, 1.0f, where, error);
}

// No list means a level without obstacles. The first bad entry fails the whole list.
bool readObstacles(const json& level, LevelData& out, std::string& error) {
    auto it = level.find("obstacles");
    if (it == level.end()) return true;
    if (!it->is_array() || it->size() > maxObstacles) {
        error = "\"obstacles\" must be a list of at most " + std::to_string(maxObstacles);
        return false;
    }
    for (std::size_t i = 0; i < it->size(); ++i) {
        ObstaclePlacement placement;
        if (!readObstacle((*it)[i], "obstacles[" + std::to_string(i) + "]: ", placement, error)) return false;
        out.obstacles.push_back(std::move(placement));
    }
    return true;
}

// Each member is optional by itself, so a level may change the pitch and keep the default offset.
bool readCamera(const json& level, LevelData& out, std::string& error) {
    auto it = level.find("camera");
    if (it == level.end()) return true;
    if (!it->is_object()) {
        error = "\"camera\" must be an object";
        return false;
    }
    if (it->contains("offset") && !readVec3((*it)["offset"], out.cameraOffset)) {
        error = "camera: \"offset\" must be three numbers from -100000 to 100000";
        return false;
    }
    return readNumber(*it, "pitch", out.cameraPitch, -89.0f, 89.0f, "camera: ", error) &&
           readNumber(*it, "smoothSpeed", out.cameraSmoothSpeed, -100.0f, 100.0f, "camera: ", error);
}

// Strictly a JSON boolean: 1 or "true" is refused.
bool readStartGate(const json& level, LevelData& out, std::string& error) {
    auto it = level.find("startGate");
    if (it == level.end()) return true;
    if (!it->is_boolean()) {
        error = "\"startGate\" must be true or false";
        return false;
    }
    out.startGate = it->get<bool>();
    return true;
}

bool readDiamonds(const json& level, LevelData& out, std::string& error) {
    auto it = level.find("diamonds");
    if (it == level.end()) return true;
    // 25.0 is refused, as JSON numbers with a fraction part are not integers here. The range is
    // tested as long long, so 4294967296 is rejected instead of wrapping to 0 in an int.
    if (!it->is_number_integer() || it->get<long long>() < 0 || it->get<long long>() > 100000) {
        error = "\"diamonds\" must be a whole number from 0 to 100000";
        return false;
    }
    out.diamonds = it->get<int>();
    return true;
}

}  // namespace

bool LevelFile::parse(std::string_view text, const std::string& origin, LevelData& out, std::string& error) {
    // The last argument turns exceptions off: bad text gives a discarded value, tested below. The
    // order of the readers matters, since checkRoadLength needs both the anchors and the spacing.
    json level = json::parse(text, nullptr, false);
    LevelData data;
    std::string what;
    if (level.is_discarded()) {
        what = "not valid JSON";
    } else if (!level.is_object()) {
        what = "must be a JSON object";
    } else if (readAnchors(level, data, what) && readRoad(level, data, what) && checkRoadLength(data, what) &&
               readObstacles(level, data, what) &&
               readCamera(level, data, what) && readDiamonds(level, data, what) && readStartGate(level, data, what)) {
        // The whole value is replaced, so nothing from an earlier level in `out` survives. On
        // failure `out` is left as it was.
        out = std::move(data);
        return true;
    }
    error = origin + ": " + what;
    return false;
}

bool LevelFile::load(const std::filesystem::path& file, LevelData& out, std::string& error) {
    std::error_code ec;
    // The overload with an error code makes a missing file an ordinary failure with a message
    // instead of an exception.
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        error = file.string() + ": cannot read (" + ec.message() + ")";
        return false;
    }
    if (size > maxLevelBytes) {
        error = file.string() + ": larger than " + std::to_string(maxLevelBytes) + " bytes";
        return false;
    }
    // An empty file gives empty text, which parse reports as not valid JSON.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str(), file.string(), out, error);
}

// The number is written without padding: 7 gives levels/Level7.json.
std::filesystem::path LevelFile::pathOf(const std::filesystem::path& assetsDir, int number) {
    return assetsDir / "levels" / ("Level" + std::to_string(number) + ".json");
}

}  // namespace quorbel
