#pragma once
// Reads the members of one component entry of a template file, checking each: the first
// wrong member becomes error() and later reads do nothing, so a reader reads every member in
// a row and looks at error() once. Used by the UI component readers only.

#include <glm/vec2.hpp>
#include <initializer_list>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <utility>

#include "platform/core/Color.hpp"

namespace engine {

class UIFieldReader {
public:
    /// Reads from `fields`; any member not in `known` (nor "type") is an error at once.
    UIFieldReader(const nlohmann::json& fields, std::initializer_list<const char*> known);

    /// The first problem found, empty while all is well.
    const std::string& error() const { return error_; }
    /// Records a problem found by the caller (kept only when it is the first).
    void fail(std::string error);
    /// True when the entry has `member`.
    bool has(const char* member) const;

    /// Two finite numbers.
    void vec2(const char* member, glm::vec2& out);
    /// A finite number within [low, high].
    void number(const char* member, float& out, float low, float high);
    /// A whole number.
    void integer(const char* member, int& out);
    /// true or false.
    void flag(const char* member, bool& out);
    /// A text.
    void text(const char* member, std::string& out);
    /// An HTML colour text or [r, g, b] / [r, g, b, a] in 0..1.
    void color(const char* member, Color& out);
    /// One of the names in `choices`, stored as its value.
    template <class E>
    void choice(const char* member, E& out, std::initializer_list<std::pair<const char*, E>> choices);

private:
    const nlohmann::json* find(const char* member) const;

    const nlohmann::json& fields_;
    std::string error_;
};

template <class E>
void UIFieldReader::choice(const char* member, E& out, std::initializer_list<std::pair<const char*, E>> choices) {
    std::string name;
    if (!has(member)) return;
    text(member, name);
    if (!error_.empty()) return;
    std::string list;
    std::size_t i = 0;
    for (const auto& [n, value] : choices) {
        if (name == n) {
            out = value;
            return;
        }
        list += (i++ == 0 ? "\"" : ", \"") + std::string(n) + "\"";
    }
    fail("\"" + std::string(member) + "\" must be one of " + list);
}

}  // namespace engine
