/*
 * Turns command-line options into what a level run plays, and a finished run into a replay file.
 * The option text and a recorded timeline both go through HoldSchedule::parse, so the run gets the
 * same kind of schedule from either; record goes the other way and turns a schedule into a
 * timeline. Each error starts with the option it came from.
 */
#include "autoplay/LevelReplay.hpp"

#include "session/CommandLine.hpp"
#include "autoplay/ReplayFile.hpp"

namespace quorbel {

namespace {
/// Without --frames a run gets two minutes of frames: enough for any level.
constexpr long defaultFrames = 120L * 60L;
}  // namespace

std::optional<LevelRunInput> LevelReplay::input(const CommandLineOptions& options, const ReplayFile* replay,
                                                std::string& error) {
    LevelRunInput run;
    if (replay == nullptr) {
        auto holds = HoldSchedule::parse(options.holdFrames, error);
        if (!holds) {
            error = "--hold-frames: " + error;
            return std::nullopt;
        }
        run.holds = std::move(*holds);
        run.frames = options.frames.value_or(defaultFrames);
        return run;
    }
    // The count is tested first, so front() is not reached on an empty list. A replay without
    // --level is refused too.
    if (replay->levels.size() != 1 || !options.level || replay->levels.front().level != *options.level) {
        error = "--replay: the file is not a replay of Level" + std::to_string(options.level.value_or(0)) + " alone";
        return std::nullopt;
    }
    const ReplayLevel& recorded = replay->levels.front();
    auto holds = HoldSchedule::parse(recorded.input.holdRanges(), error);
    if (!holds) {
        error = "--replay: " + error;
        return std::nullopt;
    }
    run.holds = std::move(*holds);
    // --frames wins over the recorded length: 1290 recorded frames with --frames 600 give 600.
    run.frames = options.frames.value_or(recorded.frames);
    return run;
}

bool LevelReplay::record(const CommandLineOptions& options, const HoldSchedule& holds, long framesRun,
                         std::string& error) {
    ReplayFile replay;
    replay.seed = options.seed;
    replay.levels.push_back(ReplayLevel{options.level.value_or(0), framesRun, InputTimeline::fromSchedule(holds, framesRun)});
    if (replay.save(options.record, error)) return true;
    error = "--record: " + error;
    return false;
}

}  // namespace quorbel
