#pragma once
// Prints the saved progress for players and support: one line per key, sorted by key, the
// key a JSON string, then the value's type on disk and the value:
//   "<key>" int <value>
//   "<key>" text "<JSON string>"
//   "<key>" real <value> / blob <hex> / null   (rows the game never writes, shown as they are)
// `--dump-store` only reads: it creates, moves and changes nothing.

#include <iosfwd>

namespace engine {
struct StoreRow;
}

namespace quorbel {

struct CommandLineOptions;

class StoreDump {
public:
    /// `quorbel --dump-store`: prints the store of the options' data directory; returns the
    /// exit code, with one line on `err` when the store can't be read.
    static int run(const CommandLineOptions& options, std::ostream& out, std::ostream& err);
    /// One row as `run` prints it.
    static void printRow(const engine::StoreRow& row, std::ostream& out);
};

}  // namespace quorbel
