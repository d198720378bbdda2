#pragma once
// Replays of `quorbel --headless --level N`: a run recorded with --record writes the seed, the
// frames it lasted and its input; --replay plays that input for as many frames, so the run
// reports the same lines and the same result.

#include <optional>
#include <string>

#include "session/HoldSchedule.hpp"

namespace quorbel {

struct CommandLineOptions;
class ReplayFile;

/// What a level run plays: when the pointer is held, and for how many frames at most.
struct LevelRunInput {
    /// When the pointer is held.
    HoldSchedule holds;
    /// Frames to run at most.
    long frames = 0;
};

class LevelReplay {
public:
    /// The input of a --level run: from `replay` when given (its one level must be the one
    /// asked for), else from --hold-frames and --frames. nullopt with `error` when unusable.
    static std::optional<LevelRunInput> input(const CommandLineOptions& options, const ReplayFile* replay,
                                              std::string& error);
    /// Writes --record after a run of `framesRun` frames; false with `error` when it can't.
    static bool record(const CommandLineOptions& options, const HoldSchedule& holds, long framesRun,
                       std::string& error);
};

}  // namespace quorbel
