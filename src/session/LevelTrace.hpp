#pragma once
// A frame-by-frame record of a headless level run, one JSON object per line, so tests, tools
// and whoever tunes the game read the run's numbers instead of parsing printed text.
//
// Each line: {"frame", "state", "speed", "distance", "progress", "meter", "flashed",
// "body": [x, y, z]} and, once the body has shattered, "pieces": [[x, y, z], ...].

#include <iosfwd>
#include <string>

namespace quorbel {

class LevelManager;
class PlayerMovement;

class LevelTrace {
public:
    explicit LevelTrace(std::ostream& out) : out_(out) {}

    /// One line for frame `frame` (0 = the first frame the level ran).
    void write(long frame, const LevelManager& level, const PlayerMovement& body);

    /// "finished", "hit", "paused" or "running", as the run stands after a frame.
    static std::string state(const LevelManager& level, const PlayerMovement& body);

private:
    std::ostream& out_;
};

}  // namespace quorbel
