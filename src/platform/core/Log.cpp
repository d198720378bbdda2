/*
 * Keeps log lines in a bounded list and hands each new line to a sink as it arrives. Both public
 * logging calls end in one private write, so storing and output stay in step, and the searches
 * read only the lines still kept.
 */
#include "platform/core/Log.hpp"

#include "platform/core/QuotedText.hpp"

#include <cstdio>

namespace engine {

// At least one line is kept: with a capacity of 0, the first write would pop from an empty deque.
Log::Log(std::size_t capacity) : capacity_(capacity == 0 ? 1 : capacity), sink_(stderrSink()) {}

void Log::info(std::string_view text) { write(LogLevel::Info, text); }

void Log::error(std::string_view text) { write(LogLevel::Error, text); }

void Log::setSink(Sink sink) { sink_ = std::move(sink); }

bool Log::contains(std::string_view fragment, LogLevel level) const {
    for (const LogLine& line : lines_) {
        if (line.level == level && line.text.find(fragment) != std::string::npos) return true;
    }
    return false;
}

bool Log::contains(std::string_view fragment) const {
    return contains(fragment, LogLevel::Info) || contains(fragment, LogLevel::Error);
}

std::vector<std::string> Log::linesOf(LogLevel level) const {
    std::vector<std::string> out;
    for (const LogLine& line : lines_) {
        if (line.level == level) out.push_back(line.text);
    }
    return out;
}

Log::Sink Log::stderrSink() {
    // One line a log line, whatever a path or a value in it holds.
    return [](LogLevel level, std::string_view text) {
        // Escaping happens here only; the kept lines and other sinks get the text unchanged.
        const std::string line = oneLine(text);
        std::fprintf(stderr, "%s: %.*s\n", level == LogLevel::Error ? "error" : "info", static_cast<int>(line.size()),
                     line.data());
    };
}

void Log::write(LogLevel level, std::string_view text) {
    if (lines_.size() == capacity_) lines_.pop_front();
    lines_.push_back(LogLine{level, std::string(text)});
    if (sink_) sink_(level, text);
}

}  // namespace engine
