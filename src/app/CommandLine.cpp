/*
 * Turns argv into a CommandLineOptions with CLI11, which writes option values straight into the
 * bound fields and runs the attached checks while parsing. The two folders and the database URL
 * are then filled from the environment where they are still empty, so an option wins over its
 * variable. The window size goes through a local string because one argument sets two fields. Help
 * and usage errors both leave through the exception path, with an exit code in place of options.
 */
#include "app/CommandLine.hpp"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>

namespace quorbel {

namespace {
/// "WxH" (both 1 to 16384) into its two numbers; false when it is not that.
bool parseSize(const std::string& text, int& width, int& height) {
    int w = 0;
    int h = 0;
    char x = 0;
    char rest = 0;
    // Exactly three conversions must succeed: "540x960" gives 3, "540" gives 1, and "540x960p"
    // gives 4 because the last %c catches the trailing character.
    if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X')) return false;
    if (w < 1 || h < 1 || w > 16384 || h > 16384) return false;
    // Written only after both checks, so a refused text leaves the caller's size as it was.
    width = w;
    height = h;
    return true;
}

// A value already set is kept. An option given as an empty string counts as unset here.
void fromEnvironment(std::string& value, const char* variable) {
    if (!value.empty()) return;
    if (const char* v = std::getenv(variable); v != nullptr) value = v;
}
}  // namespace

std::optional<CommandLineOptions> CommandLine::parse(int argc, char** argv, int& exitCode) {
    CommandLineOptions options;
    CLI::App app{"Quorbel: hold to run, fill the flash meter, reach the finish.", "quorbel"};
    app.get_formatter()->column_width(34);
    app.add_flag("--headless", options.headless, "Run without a window, in fixed 1/60 s frames");
    app.add_option("--frames", options.frames, "Stop after N frames (default: run until quit)")->check(CLI::NonNegativeNumber);
    app.add_option("--data-dir", options.dataDir,
                   "Folder of the saved progress (env QUORBEL_DATA_DIR; default ~/.local/share/quorbel)");
    app.add_option("--database-url", options.databaseUrl,
                   "Remote JSON database base URL: https://, http:// on loopback, or file:// "
                   "(env QUORBEL_DATABASE_URL; default: the themes shipped with the game)");
    app.add_option("--assets", options.assetsDir, "Folder of the game's content (env QUORBEL_ASSETS_DIR)");
    app.add_option("--seed", options.seed, "Seed of the random source, for repeatable runs");
    app.add_option("--network", options.network, "Network reachability to report: auto, on or off")
        ->check(CLI::IsMember({"auto", "on", "off"}));
    app.add_option("--level", options.level, "Play level N from its scene: headless, print how the run went; windowed, open the window on it")
        ->check(CLI::Range(0, 999999));
    app.add_option("--hold-frames", options.holdFrames,
                   "With --level: hold the pointer from frame A up to frame B, e.g. 0:120,200:400");
    std::string windowSize;
    // CLI11 takes an empty string from a check as success and other text as the error message. The
    // numbers read by the check are dropped, and the text is parsed again after app.parse.
    app.add_option("--window", windowSize, "Window size in pixels, WxH (default 540x960)")
        ->check([](const std::string& text) {
            int w = 0;
            int h = 0;
            return parseSize(text, w, h) ? std::string() : std::string("expected WxH, e.g. 540x960");
        });
    app.add_flag("--fullscreen", options.fullscreen, "Open the window fullscreen");
    app.add_option("--screenshot", options.screenshot,
                   "Save a PNG of the last frame (after --frames N, default 60) and exit");
    // Looked up only after --level has been added, since get_option throws for an unknown name.
    auto* level = app.get_option("--level");
    app.add_option("--scene", options.scene, "Open this scene once the launcher has made the game services")
        ->excludes(level);
    app.add_flag("--msaa", options.msaa, "Smooth edges with 4x multisampling (slower)");
    app.add_flag("--stats", options.stats, "Print frame time (mean, p99), time to first frame and peak memory at exit");
    auto* autoplay = app.add_flag("--autoplay", options.autoplay,
                                  "Headless: play --levels levels from the saved progress, finding each way through")
                         ->excludes(level)
                         ->excludes(app.get_option("--scene"));
    // Giving --levels without --autoplay is a usage error, not a value that is silently ignored.
    app.add_option("--levels", options.levels, "With --autoplay: how many levels to play (default 1)")
        ->check(CLI::Range(1, 100000))
        ->needs(autoplay);
    app.add_option("--ads", options.ads, "Test ad network: fill, nofill or fail (default fill)")
        ->check(CLI::IsMember({"fill", "nofill", "fail"}));
    app.add_option("--ads-viewer", options.adsViewer,
                   "What the test ads' viewer does: watch, close or wait (default watch; in a window wait: the "
                   "player closes interstitials)")
        ->check(CLI::IsMember({"watch", "close", "wait"}));
    app.add_option("--record", options.record, "With --level or --autoplay: write the seed and every frame's input to FILE");
    app.add_option("--replay", options.replay, "With --level or --autoplay: play the input recorded in FILE, with its seed");
    app.add_flag("--editor", options.editor, "Run as an editor preview: sharing does nothing");
    app.add_flag("--dump-store", options.dumpStore,
                 "Print every saved value (key, type, value; sorted by key) and exit");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // A help request arrives here too, as CLI11 throws for it. exit prints the help or the
        // error and returns 0 for help, nonzero for an error.
        exitCode = app.exit(e);
        return std::nullopt;
    }
    // The check has already accepted the text, so the result needs no test. Without --window the
    // 540x960 defaults stay.
    if (!windowSize.empty()) parseSize(windowSize, options.windowWidth, options.windowHeight);
    // Tells an explicit "--ads-viewer watch" from the default, which leaves the same text in
    // adsViewer.
    options.adsViewerGiven = app.count("--ads-viewer") > 0;
    fromEnvironment(options.dataDir, "QUORBEL_DATA_DIR");
    fromEnvironment(options.databaseUrl, "QUORBEL_DATABASE_URL");
    fromEnvironment(options.assetsDir, "QUORBEL_ASSETS_DIR");
    exitCode = 0;
    return options;
}

}  // namespace quorbel
