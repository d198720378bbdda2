#pragma once
// The exit codes of the quorbel executable, as `--help` and the README list them. Scripts tell
// a mistake on the command line from a game that could not run by these.

namespace quorbel::exit_code {

/// The run ended as asked (frames done, window closed, quit, or stopped by a signal).
inline constexpr int done = 0;
/// The game could not run: bad content, no window, or a data directory it cannot use.
inline constexpr int failed = 1;
/// The progress is in use by another running quorbel.
inline constexpr int inUse = 2;
/// A mistake on the command line (EX_USAGE of sysexits.h): nothing was started.
inline constexpr int usage = 64;

}  // namespace quorbel::exit_code
