#pragma once
// The quorbel command line.

#include <cstdint>
#include <optional>
#include <string>

namespace quorbel {

struct CommandLineOptions {
    bool headless = false;
    /// Frames to run; nullopt runs until the game quits or is interrupted.
    std::optional<long> frames;
    std::string dataDir;
    std::string databaseUrl;
    std::string assetsDir;
    /// The random source's seed: --seed, a replay's, or drawn from the system's entropy.
    std::uint64_t seed = 0;
    bool seedGiven = false;
    bool dumpStore = false;
    /// "auto", "on" or "off".
    std::string network = "auto";
    /// Level to play headless, from its scene; nullopt runs the game from the launcher.
    std::optional<int> level;
    /// When the pointer is held in a headless level run: "A:B,C:D" frame ranges.
    std::string holdFrames;
    /// Window size in window pixels (--window WxH).
    int windowWidth = 540;
    int windowHeight = 960;
    /// Desktop-sized fullscreen window.
    bool fullscreen = false;
    /// PNG saved after the last frame (--frames N, 60 when not given), then the game exits.
    std::string screenshot;
    /// Scene opened once the launcher has made the game services; empty keeps the launcher.
    std::string scene;
    /// 4x multisampling (about twice the frame time on software GL).
    bool msaa = false;
    /// No sound or music this run; the stored switches are left alone.
    bool mute = false;
    /// No screen shake, white flash, widening view or sparks.
    bool reduceMotion = false;
    /// Print frame-time mean/p99, time to first frame and peak memory at exit.
    bool stats = false;
    /// Play `levels` levels in a row from the stored progress, the autoplayer finding each way through.
    bool autoplay = false;
    int levels = 1;
    /// The test ad network: "fill", "nofill" or "fail"; its viewer "watch", "close" or "wait".
    std::string ads = "fill";
    std::string adsViewer = "watch";
    /// Whether --ads-viewer was given (a window otherwise leaves interstitials to the player: "wait").
    bool adsViewerGiven = false;
    /// Run as a preview inside the authoring tools: the device shares nothing.
    bool editor = false;
    /// Replay file to write after a --level or --autoplay run, or to play back instead.
    std::string record;
    std::string replay;
    /// With a headless --level run: a JSON line per frame written to this file.
    std::string trace;
    /// A challenge link to open (`quorbel quorbel://c/...`, or a page's link with "#c=").
    std::string challengeLink;
    /// The date the daily level takes as today, yyyymmdd (--date YYYY-MM-DD); 0: the calendar.
    int date = 0;
};

class CommandLine {
public:
    /// Parses argv; environment variables QUORBEL_DATA_DIR, QUORBEL_DATABASE_URL and
    /// QUORBEL_ASSETS_DIR fill what the options leave unset. Returns nullopt when the program
    /// should exit at once (help or version shown: exit_code::done; a mistake, said in one
    /// line on stderr with a pointer to --help: exit_code::usage), with the code in `exitCode`.
    static std::optional<CommandLineOptions> parse(int argc, char** argv, int& exitCode);

    /// The largest window side --window takes, in window pixels.
    static constexpr int maxWindowSide = 7680;
    /// The smallest: below it the menus no longer fit.
    static constexpr int minWindowSide = 64;
};

}  // namespace quorbel
