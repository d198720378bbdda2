/*
 * Writes replays as text and reads them back line by line. parse splits a line into words, picks
 * the entry by the first one and fills the level added last, so a level line needs its input line
 * before the next level or the end of the text. Errors gain context on the way up: parseInput
 * names the problem, parse adds the line number and load the file.
 */
#include "autoplay/ReplayFile.hpp"

#include <charconv>
#include <fstream>
#include <sstream>

#include "platform/core/FileText.hpp"

namespace quorbel {

namespace {

// 16 MiB (16 * 1,048,576 bytes), the limit load hands to the file reader.
constexpr std::size_t maxReplayBytes = 16u << 20;

// The words are views into `line`, so they hold only until parse reads the next line into the same
// string. '\r' counts as a blank, which lets files with CRLF line ends read the same.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        std::size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
        // Blanks at the end of a line leave i and j equal, and no empty word is added.
        if (j > i) out.push_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

// The whole word must be used up: "12x" stops at the x and is refused, as is a value too large for
// T.
template <class T>
bool number(std::string_view word, T& out) {
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    return ec == std::errc() && end == word.data() + word.size();
}

bool parseLevel(const std::vector<std::string_view>& w, ReplayLevel& out) {
    return w.size() == 4 && w[2] == "frames" && number(w[1], out.level) && out.level >= 0 && number(w[3], out.frames) &&
           out.frames >= 0 && out.frames <= InputTimeline::maxFrames;
}

// Needs level.frames already set by the level line. Runs that cover fewer frames than the level
// are accepted, more are not.
bool parseInput(const std::vector<std::string_view>& w, ReplayLevel& level, std::string& error) {
    std::vector<long> runs;
    for (std::size_t i = 1; i < w.size(); ++i) {
        long run = 0;
        if (!number(w[i], run)) {
            error = "\"" + std::string(w[i]) + "\" is not a frame count";
            return false;
        }
        runs.push_back(run);
    }
    auto timeline = InputTimeline::fromRuns(runs, error);
    if (!timeline) return false;
    if (timeline->frameCount() > level.frames) {
        error = "input runs past the level's " + std::to_string(level.frames) + " frames";
        return false;
    }
    level.input = std::move(*timeline);
    return true;
}

}  // namespace

std::string ReplayFile::text() const {
    std::ostringstream out;
    out << header << '\n' << "seed " << seed << '\n';
    for (const ReplayLevel& level : levels) {
        out << "level " << level.level << " frames " << level.frames << '\n' << "input";
        for (long run : level.input.runs()) out << ' ' << run;
        out << '\n';
    }
    return out.str();
}

std::optional<ReplayFile> ReplayFile::parse(std::string_view text, std::string& error) {
    ReplayFile replay;
    std::istringstream in{std::string(text)};
    std::string line;
    int lineNumber = 0;
    bool seedSeen = false;
    bool inputDue = false;
    auto fail = [&](const std::string& what) {
        error = "line " + std::to_string(lineNumber) + ": " + what;
        return std::nullopt;
    };
    while (std::getline(in, line)) {
        ++lineNumber;
        const auto w = words(line);
        if (lineNumber == 1) {
            // Tested before the general header check, so "quorbel-replay 2" is reported as an
            // unsupported version and not as some other kind of file.
            if (w.size() == 2 && w[0] == "quorbel-replay" && w[1] != "1") {
                return fail("replay version " + std::string(w[1]) + " is not supported (this game reads version 1)");
            }
            if (w.size() != 2 || w[0] != "quorbel-replay") {
                return fail("not a quorbel replay (expected \"" + std::string(header) + "\")");
            }
            continue;
        }
        if (w.empty() || w[0].starts_with('#')) continue;
        if (w[0] == "seed") {
            if (w.size() != 2 || !number(w[1], replay.seed)) return fail("\"seed\" takes one whole number");
            seedSeen = true;
        } else if (w[0] == "level") {
            if (inputDue) return fail("level " + std::to_string(replay.levels.back().level) + " has no input line");
            ReplayLevel level;
            if (!parseLevel(w, level)) return fail("expected \"level N frames F\"");
            replay.levels.push_back(std::move(level));
            inputDue = true;
        } else if (w[0] == "input") {
            // inputDue also guarantees that levels.back() exists, and clearing it below refuses a
            // second input line for the same level.
            if (!inputDue) return fail("\"input\" must follow a \"level\" line");
            std::string what;
            if (!parseInput(w, replay.levels.back(), what)) return fail(what);
            inputDue = false;
        } else {
            return fail("unknown entry \"" + std::string(w[0]) + "\"");
        }
    }
    if (lineNumber == 0) return fail("empty file");
    if (!seedSeen) return fail("no \"seed\" line");
    if (inputDue) return fail("the last level has no input line");
    return replay;
}

bool ReplayFile::save(const std::filesystem::path& file, std::string& error) const {
    // Binary mode keeps '\n' as one byte on each platform.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text();
    // Flushing before the test brings out errors still held back by the buffer; a failed open
    // leaves the stream failed as well, so one test covers both.
    out.flush();
    if (!out) {
        error = file.string() + ": cannot write";
        return false;
    }
    return true;
}

std::optional<ReplayFile> ReplayFile::load(const std::filesystem::path& file, std::string& error) {
    const engine::FileText read = engine::readFileText(file, maxReplayBytes);
    if (!read.ok()) {
        error = file.string() + ": " + read.error;
        return std::nullopt;
    }
    std::string what;
    auto replay = parse(read.text, what);
    if (!replay) error = file.string() + ": " + what;
    return replay;
}

}  // namespace quorbel
