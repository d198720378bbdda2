#pragma once
// Checked access to the members of one component entry of a template file. Each getter
// names a member the reader knows; an absent member leaves the target as it is, a wrong one
// records an error (the first one wins and later getters do nothing). finish() also reports a
// member nobody asked for, so a misspelt member is an error rather than silently ignored.

#include <nlohmann/json_fwd.hpp>
#include <set>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>

#include "platform/core/Color.hpp"

namespace engine {

class ReaderFields {
public:
    /// Reads `fields` (kept by reference; must outlive this object). `where` prefixes error
    /// texts ("colorKeys[1]: "); the member "type" is always known.
    explicit ReaderFields(const nlohmann::json& fields, std::string where = {});

    /// True when the member is present (and marks it known).
    bool has(std::string_view name);
    /// A number in [low, high].
    void number(std::string_view name, float& out, float low, float high);
    /// A whole number in [low, high].
    void integer(std::string_view name, int& out, int low, int high);
    /// true or false.
    void boolean(std::string_view name, bool& out);
    /// A JSON string.
    void text(std::string_view name, std::string& out);
    /// A colour text ("#RRGGBB", "#RRGGBBAA", "white"...).
    void color(std::string_view name, Color& out);
    /// Three numbers, or one number for all three, each in [low, high].
    void vec3(std::string_view name, glm::vec3& out, float low, float high);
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
