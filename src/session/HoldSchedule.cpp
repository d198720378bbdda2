/*
 * Turns text into a list of frame ranges, one comma-separated piece at a time, and answers each
 * frame's question by scanning that list. Ranges keep their given order and may overlap, since one
 * match is enough.
 */
#include "session/HoldSchedule.hpp"

#include <charconv>

namespace quorbel {

namespace {
// The whole text must be consumed, so "12x" fails, as do a leading space and a value too large for
// long.
bool number(std::string_view text, long& out) {
    if (text.empty()) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && out >= 0;
}
}  // namespace

// Empty text is valid and gives a schedule that never holds.
std::optional<HoldSchedule> HoldSchedule::parse(std::string_view text, std::string& error) {
    HoldSchedule schedule;
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        const std::string_view range = text.substr(0, comma);
        const std::size_t colon = range.find(':');
        long from = 0;
        long to = 0;
        if (colon == std::string_view::npos || !number(range.substr(0, colon), from) ||
            !number(range.substr(colon + 1), to) || from >= to) {
            error = "hold range \"" + std::string(range) + "\" must be A:B with 0 <= A < B";
            return std::nullopt;
        }
        schedule.ranges_.emplace_back(from, to);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
        // After "0:5," nothing is left, and the loop would otherwise end and accept it.
        if (text.empty()) {
            error = "hold ranges end with a comma";
            return std::nullopt;
        }
    }
    return schedule;
}

bool HoldSchedule::held(long frame) const {
    for (const auto& [from, to] : ranges_) {
        if (frame >= from && frame < to) return true;
    }
    return false;
}

}  // namespace quorbel
