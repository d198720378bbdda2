#pragma once
// Plays the real headless game the way a stubborn player would, for a long time: level after
// level through the level's own scene switcher; on every other one it runs into an obstacle,
// now and then takes the continue video and runs into it again, and taps "try again".
// Counts what it did, so the run can say how much ground the figures cover.

#include <string>

#include "platform/core/Ref.hpp"

namespace quorbel {
class GameSession;
class LevelManager;
}  // namespace quorbel

namespace soak {

class SoakPlay {
public:
    struct Counts {
        /// Level scenes built and started.
        long loads = 0;
        /// Shatterings of the body into its 64 cubes.
        long hits = 0;
        /// Continues after a rewarded video.
        long continues = 0;
        /// Runs that reached the finish instead of an obstacle.
        long finishes = 0;
        /// Frames run while the cubes of a shattering lay on the road.
        long shatterFrames = 0;
        /// Every frame run.
        long frames = 0;
    };

    /// Plays in `session`, whose launcher scene has been loaded.
    explicit SoakPlay(quorbel::GameSession& session) : session_(session) {}

    /// Plays on until `loads` level loads and `shatterFrames` frames of shattering have been
    /// made in all (counted since construction). False, with `failure` set, when the game
    /// stops behaving like the game (a level that won't load, a menu that never shows).
    bool playUntil(long loads, long shatterFrames, std::string& failure);

    const Counts& counts() const { return counts_; }

private:
    bool loadLevel(int number, std::string& failure);
    bool restartIfOffered(std::string& failure);
    bool waitForNewLevel(const engine::Ref<quorbel::LevelManager>& previous, const std::string& name,
                         std::string& failure);
    void runBriefly();
    bool runIntoObstacle(std::string& failure);
    bool runUntilStopped();
    bool waitForOffer(std::string& failure);
    bool takeContinue(std::string& failure);
    /// One frame with the pointer held or not, counting it.
    void frame(bool held);
    bool piecesOnRoad() const;

    quorbel::GameSession& session_;
    Counts counts_;
};

}  // namespace soak
