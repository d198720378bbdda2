#pragma once
// The game's log: information and error lines. Lines go to a sink (stderr by default) and are
// kept in a bounded in-memory list so tests and tools can read what was logged.

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Error };

struct LogLine {
    LogLevel level = LogLevel::Info;
    std::string text;
};

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    /// A log that writes to stderr and keeps the last `capacity` lines.
    explicit Log(std::size_t capacity = 4096);

    /// Logs an information line.
    void info(std::string_view text);
    /// Logs an error line.
    void error(std::string_view text);

    /// Replaces where lines are written (an empty sink writes nowhere); kept lines are unaffected.
    void setSink(Sink sink);
    /// Lines kept so far, oldest first (at most the capacity).
    const std::deque<LogLine>& lines() const { return lines_; }
    /// True when a kept line of the given level contains `fragment`.
    bool contains(std::string_view fragment, LogLevel level) const;
    /// True when any kept line contains `fragment`.
    bool contains(std::string_view fragment) const;
    /// The kept lines of one level, oldest first.
    std::vector<std::string> linesOf(LogLevel level) const;
    /// Forgets the kept lines.
    void clear() { lines_.clear(); }

    /// The sink that writes "info: ..." / "error: ..." lines to stderr.
    static Sink stderrSink();

private:
    void write(LogLevel level, std::string_view text);

    std::size_t capacity_;
    std::deque<LogLine> lines_;
    Sink sink_;
};

}  // namespace engine
