#include "scenes/LevelFile.hpp"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

#include <glm/geometric.hpp>

#include "platform/core/FileText.hpp"
#include "platform/core/ReaderFields.hpp"
#include "platform/path/BezierPath.hpp"
#include "platform/path/VertexPath.hpp"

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

using engine::ReaderFields;

/// "stretches": [[distance, width], ...], distances in order along the road.
void readStretches(ReaderFields& road, LevelData& out) {
    if (!road.has("stretches")) return;
    const json& stretches = road.member("stretches");
    const std::string expected = "\"stretches\" must be a list of at most " + std::to_string(maxAnchors) +
                                 " [distance, width] pairs, distances 0 to 100000 in order, widths 0.5 to 50";
    if (!stretches.is_array() || stretches.size() > maxAnchors) return road.fail(expected);
    for (std::size_t i = 0; i < stretches.size(); ++i) {
        const json& p = stretches[i];
        const bool pair = p.is_array() && p.size() == 2 && p[0].is_number() && p[1].is_number();
        const float distance = pair ? p[0].get<float>() : -1.0f;
        const float width = pair ? p[1].get<float>() : 0.0f;
        const bool inOrder = out.roadStretches.empty() || distance >= out.roadStretches.back().x;
        if (!(distance >= 0.0f && distance <= maxCoordinate && width >= 0.5f && width <= 50.0f) || !inOrder) {
            out.roadStretches.clear();
            return road.fail("stretches[" + std::to_string(i) + "]: " + expected);
        }
        out.roadStretches.emplace_back(distance, width);
    }
}

void readRoad(ReaderFields& level, LevelData& out) {
    if (!level.has("road") || level.failed()) return;
    ReaderFields road(level.member("road"), "road: ", false);
    road.number("width", out.roadWidth, 0.5f, 50.0f);
    road.number("thickness", out.roadThickness, 0.05f, 10.0f);
    road.number("tiling", out.textureTiling, 0.0f, 100.0f);
    road.number("spacing", out.pathSpacing, 0.05f, 5.0f);
    readStretches(road, out);
    if (std::string error = road.finish(); !error.empty()) level.fail(error);
}

void readAnchors(ReaderFields& level, LevelData& out) {
    const json& anchors = level.member("anchors");
    if (level.failed()) return;
    if (!anchors.is_array() || anchors.size() < 2 || anchors.size() > maxAnchors) {
        return level.fail("\"anchors\" must be a list of 2 to " + std::to_string(maxAnchors) + " points");
    }
    for (std::size_t i = 0; i < anchors.size(); ++i) {
        glm::vec3 p;
        if (!ReaderFields::readPoint(anchors[i], p, -maxCoordinate, maxCoordinate)) {
            return level.fail("anchors[" + std::to_string(i) + "] " + ReaderFields::pointExpected(-maxCoordinate, maxCoordinate));
        }
        out.anchors.push_back(p);
    }
}

/// Read after the road, whose spacing decides how many points the anchors make.
void checkRoadLength(ReaderFields& level, const LevelData& data) {
    if (level.failed()) return;
    double length = 0.0;
    for (std::size_t i = 1; i < data.anchors.size(); ++i) length += glm::distance(data.anchors[i - 1], data.anchors[i]);
    if (length / data.pathSpacing > maxRoadPoints) {
        level.fail("the road through \"anchors\" is too long for its spacing (at most 100000 points)");
    }
}

/// Two equal anchors in a row give the curve no direction between them.
void checkAnchorsApart(ReaderFields& level, const LevelData& data) {
    if (level.failed()) return;
    for (std::size_t i = 1; i < data.anchors.size(); ++i) {
        if (data.anchors[i] == data.anchors[i - 1]) {
            return level.fail("anchors[" + std::to_string(i) + "] is the same point as anchors[" + std::to_string(i - 1) + "]");
        }
    }
}

/// The length of the road the scene builds through the anchors (the same curve and sampling).
float roadLength(const LevelData& data) {
    const engine::BezierPath curve(data.anchors);
    return engine::VertexPath::sampledLength(curve, engine::VertexPathSettings{.spacing = data.pathSpacing});
}

void checkRoadHoldsStartAndFinish(ReaderFields& level, float length) {
    if (level.failed() || finishDistance(length) >= shortestRun) return;
    char needed[32];
    std::snprintf(needed, sizeof needed, "%.1f", finishBeforeRoadEnd + shortestRun);
    level.fail("the road through \"anchors\" is too short to hold the start and the finish (at least " +
               std::string(needed) + " units)");
}

/// An obstacle past the finish would stand in the glide to the resting pose, or off the road.
void checkObstaclesBeforeFinish(ReaderFields& level, const LevelData& data, float length) {
    if (level.failed()) return;
    const float finish = finishDistance(length);
    for (std::size_t i = 0; i < data.obstacles.size(); ++i) {
        if (data.obstacles[i].distance <= finish) continue;
        char where[96];
        std::snprintf(where, sizeof where, "\"distance\" %.2f is beyond the finish at %.2f", data.obstacles[i].distance,
                      finish);
        return level.fail("obstacles[" + std::to_string(i) + "]: " + where);
    }
}

void readObstacle(ReaderFields& o, ObstaclePlacement& out) {
    if (!o.has("prefab") || !o.member("prefab").is_string()) return o.fail("needs a \"prefab\" name");
    o.text("prefab", out.prefab);
    // Template names are file names in one folder: no path may sneak in, and no control
    // character, since a name no template has is quoted in the one error line.
    const bool control = std::any_of(out.prefab.begin(), out.prefab.end(),
                                     [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
    if (out.prefab.empty() || control || out.prefab.find_first_of("/\\.") != std::string::npos) {
        return o.fail("\"prefab\" must be a plain template name");
    }
    if (!o.has("distance")) return o.fail("needs a \"distance\"");
    o.number("distance", out.distance, 0.0f, maxCoordinate);
    o.number("offset", out.offset, -50.0f, 50.0f);
    o.number("speed", out.speed, -20.0f, 20.0f);
    o.number("phase", out.phase, 0.0f, 1.0f);
}

void readObstacles(ReaderFields& level, LevelData& out) {
    if (!level.has("obstacles") || level.failed()) return;
    const json& obstacles = level.member("obstacles");
    if (!obstacles.is_array() || obstacles.size() > maxObstacles) {
        return level.fail("\"obstacles\" must be a list of at most " + std::to_string(maxObstacles));
    }
    for (std::size_t i = 0; i < obstacles.size() && !level.failed(); ++i) {
        ReaderFields o(obstacles[i], "obstacles[" + std::to_string(i) + "]: ", false);
        ObstaclePlacement placement;
        readObstacle(o, placement);
        if (std::string error = o.finish(); !error.empty()) return level.fail(error);
        out.obstacles.push_back(std::move(placement));
    }
}

void readCamera(ReaderFields& level, LevelData& out) {
    if (!level.has("camera") || level.failed()) return;
    ReaderFields camera(level.member("camera"), "camera: ", false);
    camera.point("offset", out.cameraOffset, -maxCoordinate, maxCoordinate);
    camera.number("pitch", out.cameraPitch, -89.0f, 89.0f);
    camera.number("smoothSpeed", out.cameraSmoothSpeed, -100.0f, 100.0f);
    if (std::string error = camera.finish(); !error.empty()) level.fail(error);
}

/// Every part of a level, in the order a fault is looked for; empty when the level is good.
std::string readLevel(const json& text, LevelData& data) {
    ReaderFields level(text, {}, false);
    readAnchors(level, data);
    checkAnchorsApart(level, data);
    readRoad(level, data);
    checkRoadLength(level, data);
    const float length = level.failed() ? 0.0f : roadLength(data);
    checkRoadHoldsStartAndFinish(level, length);
    readObstacles(level, data);
    checkObstaclesBeforeFinish(level, data, length);
    readCamera(level, data);
    level.integer("diamonds", data.diamonds, 0, 100000);
    level.boolean("startGate", data.startGate);
    return level.finish();
}

}  // namespace

bool LevelFile::parse(std::string_view text, const std::string& origin, LevelData& out, std::string& error) {
    json level = json::parse(text, nullptr, false);
    LevelData data;
    std::string what;
    if (level.is_discarded()) {
        what = "not valid JSON";
    } else if (!level.is_object()) {
        what = "must be a JSON object";
    } else if (what = readLevel(level, data); what.empty()) {
        out = std::move(data);
        return true;
    }
    error = origin + ": " + what;
    return false;
}

bool LevelFile::load(const std::filesystem::path& file, LevelData& out, std::string& error) {
    const engine::FileText read = engine::readFileText(file, maxLevelBytes);
    if (!read.ok()) {
        error = file.string() + ": " + read.error;
        return false;
    }
    return parse(read.text, file.string(), out, error);
}

}  // namespace quorbel
