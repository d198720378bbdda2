#pragma once
// Checked access to the members of one JSON object of a data file: a template object, one of
// its component entries, a level file or a part of one. Every reader of the game's data files
// goes through here. Each getter names a member the reader knows; an absent member leaves the
// target as it is, a wrong one records an error (the first one wins and later getters do
// nothing). finish() also reports a member nobody asked for, so a misspelt member is an error
// rather than silently ignored. Errors start with the member's path (`where`), so the caller
// only puts the file's name in front to make the one line a bad file gives.

#include <nlohmann/json_fwd.hpp>
#include <limits>
#include <set>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>

#include "platform/core/Color.hpp"

namespace engine {

class ReaderFields {
public:
    /// The largest float: a number bound that means "no bound" (left out of error texts).
    static constexpr float unbounded = std::numeric_limits<float>::max();

    /// Reads `fields` (kept by reference; must outlive this object). `where` prefixes error
    /// texts ("colorKeys[1]: "). A component entry (`typed`) also knows its member "type".
    explicit ReaderFields(const nlohmann::json& fields, std::string where = {}, bool typed = true);

    /// True when the member is present (and marks it known).
    bool has(std::string_view name);
    /// A number in [low, high] (compared as floats: 0.05 in a file meets a bound of 0.05f).
    void number(std::string_view name, float& out, float low = -unbounded, float high = unbounded);
    /// A whole number in [low, high].
    void integer(std::string_view name, int& out, int low, int high);
    /// true or false.
    void boolean(std::string_view name, bool& out);
    /// A JSON string.
    void text(std::string_view name, std::string& out);
    /// A colour text ("#RRGGBB", "#RRGGBBAA", "white"...).
    void color(std::string_view name, Color& out);
    /// Three numbers, or one number for all three, each in [low, high].
    void vec3(std::string_view name, glm::vec3& out, float low = -unbounded, float high = unbounded);
    /// Exactly three numbers, each in [low, high] (points, where one number means nothing).
    void point(std::string_view name, glm::vec3& out, float low = -unbounded, float high = unbounded);
    /// Reads `v` as exactly three numbers in [low, high] (list elements, which have no member
    /// name); false, leaving `out`, when it is not.
    static bool readPoint(const nlohmann::json& v, glm::vec3& out, float low = -unbounded, float high = unbounded);
    /// The text `point` and `readPoint` give for a value that is not a point in the range.
    static std::string pointExpected(float low = -unbounded, float high = unbounded);

    /// Marks `name` known without reading it (a member a caller reads by itself later).
    void known(std::string_view name) { known_.emplace(name); }
    /// The member itself (null json when absent), for nested readers.
    const nlohmann::json& member(std::string_view name);

    /// Records `error` (prefixed) unless an error is already recorded.
    void fail(const std::string& error);
    /// True once an error has been recorded.
    bool failed() const { return !error_.empty(); }
    /// The first error, or the first unknown member; empty when everything was fine.
    std::string finish();

private:
    const nlohmann::json* find(std::string_view name);

    const nlohmann::json& fields_;
    std::string where_;
    std::set<std::string, std::less<>> known_;
    std::string error_;
};

}  // namespace engine
