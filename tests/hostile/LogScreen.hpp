#pragma once
// What a log may not say after the game met a hostile server: no exception or abort text,
// nothing of a body it was sent, no address, no runaway output. Used on the game's own log
// lines and on the executable's stderr alike.

#include <string>
#include <string_view>
#include <vector>

namespace hostile {

class LogScreen {
public:
    /// Longest line a sane log writes.
    static constexpr std::size_t kMaxLineLength = 200;
    /// Most lines one start-up against a broken server may write.
    static constexpr std::size_t kMaxLines = 20;

    /// One entry per thing wrong with `lines`; empty when the log is clean.
    static std::vector<std::string> problems(const std::vector<std::string>& lines);
    /// `text` cut into lines at '\n'.
    static std::vector<std::string> split(std::string_view text);
};

}  // namespace hostile
