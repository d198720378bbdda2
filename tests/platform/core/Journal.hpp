#pragma once
// What the recording test behaviours saw, in the order they saw it. Every line is
// "f<frame> <who>.<call>", the frame being the world's frame count at the time (f0 before the
// first frame), so one list pins down both the order of calls and the frame they came in.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/World.hpp"

namespace core_test {

class Journal {
public:
    /// Records `who.call` with the current frame number.
    void record(std::string_view who, std::string_view call) {
        const engine::World* world = engine::World::current();
        const auto frame = world != nullptr ? world->time().frameCount() : 0;
        lines_.push_back("f" + std::to_string(frame) + " " + std::string(who) + "." + std::string(call));
    }
    /// Every line so far.
    const std::vector<std::string>& lines() const { return lines_; }
    /// The lines whose call is `call` (e.g. "update"), in order.
    std::vector<std::string> only(std::string_view call) const {
        std::vector<std::string> out;
        const std::string suffix = "." + std::string(call);
        for (const auto& line : lines_) {
            if (line.ends_with(suffix)) out.push_back(line);
        }
        return out;
    }
    /// The lines of one recorder, in order.
    std::vector<std::string> of(std::string_view who) const {
        std::vector<std::string> out;
        const std::string infix = " " + std::string(who) + ".";
        for (const auto& line : lines_) {
            if (line.find(infix) != std::string::npos) out.push_back(line);
        }
        return out;
    }
    /// Forgets everything recorded so far.
    void clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
};

}  // namespace core_test
