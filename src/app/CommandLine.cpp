#include "app/CommandLine.hpp"

#include <CLI/CLI.hpp>
#include <cstdlib>

namespace quorbel {

namespace {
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
    app.add_option("--level", options.level, "Play level N headless from its scene and print how the run went")
        ->check(CLI::Range(0, 999999));
    app.add_option("--hold-frames", options.holdFrames,
                   "With --level: hold the pointer from frame A up to frame B, e.g. 0:120,200:400");
    app.add_flag("--dump-store", options.dumpStore,
                 "Print every saved value (key, type, value; sorted by key) and exit");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        exitCode = app.exit(e);
        return std::nullopt;
    }
    fromEnvironment(options.dataDir, "QUORBEL_DATA_DIR");
    fromEnvironment(options.databaseUrl, "QUORBEL_DATABASE_URL");
    fromEnvironment(options.assetsDir, "QUORBEL_ASSETS_DIR");
    exitCode = 0;
    return options;
}

}  // namespace quorbel
