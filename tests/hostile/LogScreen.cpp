#include "hostile/LogScreen.hpp"

#include "hostile/HostileCase.hpp"

namespace hostile {

namespace {

// Texts of exceptions, aborts and sanitizer reports, and pieces of what the server sent or
// where it lives. A line carrying one of them leaked a failure or a body into the log.
const char* const kForbidden[] = {
    "terminate", "exception", "what()",   "Aborted",   "Sanitizer",   "runtime error", "nlohmann",
    "parse_error", "127.0.0.1", "http",   "[[[[",      "{\"a\":",     "#0A0B0C",       kBodyMarker,
};

}  // namespace

std::vector<std::string> LogScreen::problems(const std::vector<std::string>& lines) {
    std::vector<std::string> found;
    if (lines.size() > kMaxLines) found.push_back(std::to_string(lines.size()) + " lines");
    for (const std::string& line : lines) {
        const std::string shown = line.substr(0, 120);
        if (line.size() > kMaxLineLength) found.push_back("line of " + std::to_string(line.size()) + " bytes: " + shown);
        for (const char* fragment : kForbidden) {
            if (line.find(fragment) != std::string::npos) found.push_back(std::string("says \"") + fragment + "\": " + shown);
        }
    }
    return found;
}

std::vector<std::string> LogScreen::split(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines.emplace_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

}  // namespace hostile
