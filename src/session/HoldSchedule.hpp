#pragma once
// When the pointer is held during a scripted headless run: ranges of frame numbers, each
// "A:B" holding from frame A up to (not including) frame B, counted from the level's first frame.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorbel {

class HoldSchedule {
public:
    /// Parses "A:B,C:D,..." (A < B, non-negative); nullopt with `error` set when malformed.
    [[nodiscard]] static std::optional<HoldSchedule> parse(std::string_view text, std::string& error);

    /// Whether the pointer is held in frame `frame`.
    bool held(long frame) const;
    const std::vector<std::pair<long, long>>& ranges() const { return ranges_; }

private:
    std::vector<std::pair<long, long>> ranges_;
};

}  // namespace quorbel
