#include "session/LevelTrace.hpp"

#include <cmath>
#include <nlohmann/json.hpp>
#include <ostream>

#include "ghost/GhostRace.hpp"
#include "level/PlayerMovement.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Transform.hpp"
#include "run/LevelManager.hpp"

namespace quorbel {

namespace {

/// Rounded to 1/10000 of a unit: finer than any tuning needs, and the lines stay short.
double rounded(float value) { return std::round(static_cast<double>(value) * 1e4) / 1e4; }

nlohmann::ordered_json point(glm::vec3 p) { return nlohmann::ordered_json::array({rounded(p.x), rounded(p.y), rounded(p.z)}); }

}  // namespace

std::string LevelTrace::state(const LevelManager& level, const PlayerMovement& body) {
    if (body.isGameOver) return "finished";
    // The body's object is switched off while it lies in pieces (until a continue).
    if (!body.gameObject().activeSelf()) return "hit";
    if (!level.isGameStart) return "hit";
    if (level.isGamePaused) return "paused";
    return "running";
}

void LevelTrace::write(long frame, const LevelManager& level, const PlayerMovement& body) {
    nlohmann::ordered_json line = {
        {"frame", frame},
        {"state", state(level, body)},
        {"speed", rounded(body.Speed)},
        {"distance", rounded(body.distanceTravelled)},
        {"progress", rounded(level.levelProgressValue)},
        {"meter", rounded(level.currentValue)},
        {"flashed", level.isFlashed},
        {"body", point(body.transform().position())},
    };
    // The ghost's road distance while one races (it replays a stored run step for step).
    if (const GhostRace* race = GhostRace::race.get(); race != nullptr && race->ghost() != nullptr) {
        line["ghost"] = rounded(race->ghost()->distance());
    }
    // The pieces out on the road: the level keeps them put away until a hit.
    if (const engine::GameObject* holder = body.expoldObjects.get(); holder != nullptr) {
        nlohmann::ordered_json pieces = nlohmann::ordered_json::array();
        for (std::size_t i = 0; i < holder->childCount(); ++i) {
            if (holder->child(i).activeSelf()) pieces.push_back(point(holder->child(i).transform().position()));
        }
        if (!pieces.empty()) line["pieces"] = std::move(pieces);
    }
    out_ << line.dump() << '\n';
}

}  // namespace quorbel
