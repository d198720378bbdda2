// What a screen costs while nobody touches it: the game in its real windowed loop (the loop
// the executable runs, drawing with whatever GL the display gives: Mesa's software renderer
// under Xvfb) is brought to a screen, left to settle, then run for a stretch of wall time while
// the process's own CPU time (every thread: the game's and the GL driver's) is read. Prints a
// line a screen:
//
//   screen=pause width=540 height=960 seconds=10.0 cpu=1.9% frames=98 drawn=40
//
// Run by bench/idle-cpu (which starts Xvfb at each window size and sets the software renderer),
// or by hand: idle_cpu [--width W] [--height H] [--seconds S] [SCREEN...]; the screens are
// home, exit (the home screen's exit prompt), shop, pause, restart (the offer after a hit),
// complete (the level-complete menu after the reward).

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../BenchSettings.hpp"
#include "app/WindowedLoop.hpp"
#include "level/PlayerMovement.hpp"
#include "menus/HomeManager.hpp"
#include "platform/core/World.hpp"
#include "run/LevelManager.hpp"
#include "session/GameSession.hpp"

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
    int width = 540;
    int height = 960;
    double seconds = 10.0;
    std::vector<std::string> screens;
};

/// A started game and its windowed loop, on a data directory of its own.
class Game {
public:
    bool open(const Options& o, std::string& error) {
        std::string pattern = (std::filesystem::temp_directory_path() / "quorbel-bench-idle-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            error = std::string("no data directory: ") + std::strerror(errno);
            return false;
        }
        dataDir_ = pattern;
        quorbel::GameSession::Failure failure{};
        session_ = quorbel::GameSession::open(bench::gameSettings(dataDir_), failure, error);
        if (!session_ || !session_->start()) {
            if (error.empty()) error = "the game did not start";
            return false;
        }
        quorbel::WindowedSettings s;
        s.window.width = o.width;
        s.window.height = o.height;
        s.window.resizable = false;
        s.window.followFocus = false;
        s.audio = false;
        loop_ = std::make_unique<quorbel::WindowedLoop>(*session_, s);
        std::ostringstream err;
        if (!loop_->open(err)) {
            error = err.str();
            return false;
        }
        return true;
    }
    ~Game() {
        loop_.reset();
        session_.reset();
        std::error_code ignored;
        if (!dataDir_.empty()) std::filesystem::remove_all(dataDir_, ignored);
    }
    engine::World& world() { return session_->world(); }
    /// Runs the loop for `seconds` of wall time.
    void run(double seconds) {
        std::ostringstream sink;
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < end) {
            if (!loop_->step(sink, sink)) std::abort();
        }
    }
    quorbel::WindowedLoop& loop() { return *loop_; }

private:
    std::filesystem::path dataDir_;
    std::unique_ptr<quorbel::GameSession> session_;
    std::unique_ptr<quorbel::WindowedLoop> loop_;
};

quorbel::LevelManager& level() { return *quorbel::LevelManager::manager; }

void openScene(Game& g, const std::string& scene) {
    if (!g.world().loadSceneNow(scene)) std::abort();
}

/// How each screen is reached from the home screen.
const std::map<std::string, std::function<void(Game&)>>& screens() {
    static const std::map<std::string, std::function<void(Game&)>> all = {
        {"home", [](Game&) {}},
        {"exit", [](Game& g) { g.world().findObjectOfType<quorbel::HomeManager>()->showExitMenu(); }},
        {"shop", [](Game& g) { openScene(g, "PlayerSkinScene"); }},
        {"pause",
         [](Game& g) {
             openScene(g, "Level1");
             g.run(0.5);
             level().showPauseMenu();
         }},
        {"restart",
         [](Game& g) {
             openScene(g, "Level1");
             g.run(0.5);
             level().isRewordShow = false;
             quorbel::PlayerMovement::movement->explode();
             level().gameOver(1.5f);
         }},
        {"complete",
         [](Game& g) {
             openScene(g, "Level1");
             g.run(0.5);
             level().finishGame();
         }},
    };
    return all;
}

double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--width" && hasValue) {
            o.width = std::atoi(argv[++i]);
        } else if (a == "--height" && hasValue) {
            o.height = std::atoi(argv[++i]);
        } else if (a == "--seconds" && hasValue) {
            o.seconds = std::atof(argv[++i]);
        } else if (screens().count(a) != 0) {
            o.screens.push_back(a);
        } else {
            std::cerr << "idle_cpu: unknown argument " << a << "\n";
            return false;
        }
    }
    if (o.width <= 0 || o.height <= 0 || o.seconds <= 0.0) return false;
    if (o.screens.empty()) {
        for (const auto& [name, reach] : screens()) o.screens.push_back(name);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Read by Mesa when the context is made: llvmpipe on two threads, as on a small machine.
    setenv("LP_NUM_THREADS", "2", 0);
    Options o;
    if (!parse(argc, argv, o)) {
        std::cerr << "usage: idle_cpu [--width W] [--height H] [--seconds S] [home|exit|shop|pause|restart|complete...]\n";
        return 64;
    }
    for (const std::string& name : o.screens) {
        Game game;
        std::string error;
        if (!game.open(o, error)) {
            std::cerr << "idle_cpu: " << error << "\n";
            return 1;
        }
        game.run(1.0);  // the home screen's first second: its fade, the ad service's start
        screens().at(name)(game);
        game.run(4.0);  // the screen settles: fades, the pieces of a hit, the reward's count
        const long frames = game.loop().framesRun();
        const long drawn = game.loop().framesDrawn();
        const double cpu = cpuSeconds();
        const auto start = Clock::now();
        game.run(o.seconds);
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        std::printf("screen=%s width=%d height=%d seconds=%.1f cpu=%.2f%% frames=%ld drawn=%ld\n", name.c_str(), o.width,
                    o.height, wall, 100.0 * (cpuSeconds() - cpu) / wall, game.loop().framesRun() - frames,
                    game.loop().framesDrawn() - drawn);
        std::fflush(stdout);
    }
    return 0;
}
