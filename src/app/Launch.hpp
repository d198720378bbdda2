#pragma once
// What main() and the window faces share when they start a game: the seed line and --trace's
// file.

#include <iosfwd>

namespace quorbel {

struct CommandLineOptions;
class GameSession;

class Launch {
public:
    /// Said once the game runs, so a game seen once can be had again with --seed.
    static void logSeed(GameSession& session, const CommandLineOptions& options);
    /// Opens --trace's file, when one is asked for; false with the reason on stderr.
    static bool openTrace(const CommandLineOptions& options, std::ofstream& trace);
    /// Whether every line reached --trace's file (true when there is none); false said on stderr.
    static bool traceWritten(const CommandLineOptions& options, std::ofstream& trace);
};

}  // namespace quorbel
