/*
 * Reads the whole store into memory first and prints the rows only once that has succeeded, so a
 * failed read leaves the output stream empty. Messages go to the error stream, and the exit code
 * tells a store in use from an unreadable one.
 */
#include "session/StoreDump.hpp"

#include <ostream>

#include "session/CommandLine.hpp"
#include "session/ExitCode.hpp"
#include "platform/core/QuotedText.hpp"
#include "platform/store/DataDirectory.hpp"
#include "platform/store/PreferencesStore.hpp"
#include "platform/store/StoreSnapshot.hpp"

namespace quorbel {

int StoreDump::run(const CommandLineOptions& options, std::ostream& out, std::ostream& err) {
    const std::filesystem::path dir =
        options.dataDir.empty() ? engine::DataDirectory::defaultDirectory() : std::filesystem::path(options.dataDir);
    std::vector<engine::StoreRow> rows;
    std::string error;
    switch (engine::StoreSnapshot::read(dir, rows, error)) {
        // A missing store counts as success with no output, so a script can't tell it from an
        // empty one by the exit code.
        case engine::StoreSnapshot::Status::NoStore: return exit_code::done;  // nothing saved yet
        case engine::StoreSnapshot::Status::InUse:
            err << "quorbel: the progress in " << engine::oneLine(dir.string()) << " is in use by another running quorbel\n";
            return exit_code::inUse;
        case engine::StoreSnapshot::Status::Unreadable:
            err << "quorbel: " << engine::oneLine(error) << '\n';
            return exit_code::failed;
        case engine::StoreSnapshot::Status::Read: break;
    }
    for (const engine::StoreRow& row : rows) printRow(row, out);
    return exit_code::done;
}

void StoreDump::printRow(const engine::StoreRow& row, std::ostream& out) {
    // Keys and texts are JSON strings, so a line break or a space in either keeps one row a line.
    out << engine::quotedText(row.key) << ' ' << row.type;
    // Text prints its value even when empty, as "", while another type with an empty value ends
    // the line after its type.
    if (row.type == "text") {
        out << ' ' << engine::quotedText(row.value);
    } else if (!row.value.empty()) {
        out << ' ' << row.value;
    }
    out << '\n';
}

}  // namespace quorbel
