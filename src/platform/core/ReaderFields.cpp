/*
 * Reads members of one JSON object into typed targets, checking type and range before it writes.
 * The getters look members up through one function, which also notes each name as known. The first
 * failure is stored with the path prefix and makes later lookups return nothing, so a caller can
 * run its getters in a row without testing each. The closing call must come after all of them,
 * because it compares the object's keys with the names noted so far.
 */
#include "platform/core/ReaderFields.hpp"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/core/HtmlColor.hpp"
#include "platform/core/JsonNumber.hpp"
#include "platform/core/QuotedText.hpp"

namespace engine {

namespace {

std::string inQuotes(std::string_view name) { return "\"" + std::string(name) + "\""; }

std::string shortest(float value) {
    char buffer[32];
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
#else
    // A library without float to_chars (the browser build's): the fewest digits that read
    // back as the same float, which is what to_chars gives.
    for (int digits = 1; digits < 9; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(buffer, nullptr) == value) return buffer;
    }
    // Nine significant digits are enough to tell any two floats apart, so this last form needs no
    // read-back test.
    std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(value));
    return buffer;
#endif
}

/// " from 0 to 1", " of at least 0", or nothing when unbounded both ways.
std::string rangeText(float low, float high) {
    const bool lowBound = low != -ReaderFields::unbounded;
    const bool highBound = high != ReaderFields::unbounded;
    if (lowBound && highBound) return " from " + shortest(low) + " to " + shortest(high);
    if (lowBound) return " of at least " + shortest(low);
    if (highBound) return " of at most " + shortest(high);
    return {};
}

// The number test comes first, since get<float>() throws on a text or an object. Comparing as
// double would refuse 0.05 against a low bound of 0.05f, which is about 0.0500000007.
bool inRange(const nlohmann::json& v, float low, float high) {
    return isFloatNumber(v) && v.get<float>() >= low && v.get<float>() <= high;
}

}  // namespace

ReaderFields::ReaderFields(const nlohmann::json& fields, std::string where, bool typed)
    : fields_(fields), where_(std::move(where)) {
    // Marked up front so that finish() does not report "type" as unknown.
    if (typed) known_.emplace("type");
    if (!fields_.is_object()) fail("must be an object");
}

// The name is noted even when the member is absent or an error is already recorded. The pointer
// leads into the caller's JSON; nothing is copied.
const nlohmann::json* ReaderFields::find(std::string_view name) {
    known_.emplace(name);
    if (failed() || !fields_.is_object()) return nullptr;
    auto it = fields_.find(std::string(name));
    return it == fields_.end() ? nullptr : &*it;
}

// Also false for a present member once an error has been recorded.
bool ReaderFields::has(std::string_view name) { return find(name) != nullptr; }

void ReaderFields::number(std::string_view name, float& out, float low, float high) {
    const nlohmann::json* v = find(name);
    if (v == nullptr) return;
    if (!inRange(*v, low, high)) {
        fail(inQuotes(name) + " must be a number" + rangeText(low, high));
        return;
    }
    out = v->get<float>();
}

void ReaderFields::integer(std::string_view name, int& out, int low, int high) {
    const nlohmann::json* v = find(name);
    if (v == nullptr) return;
    // 3.0 is refused, as the parser stores it as a floating-point number. The range is tested as
    // long long because 4294967297 would narrow to 1 as an int and could pass.
    if (!v->is_number_integer() || v->get<long long>() < low || v->get<long long>() > high) {
        fail(inQuotes(name) + " must be a whole number from " + std::to_string(low) + " to " + std::to_string(high));
        return;
    }
    out = v->get<int>();
}

void ReaderFields::boolean(std::string_view name, bool& out) {
    const nlohmann::json* v = find(name);
    if (v == nullptr) return;
    if (!v->is_boolean()) {
        fail(inQuotes(name) + " must be true or false");
        return;
    }
    out = v->get<bool>();
}

void ReaderFields::text(std::string_view name, std::string& out) {
    const nlohmann::json* v = find(name);
    if (v == nullptr) return;
    if (!v->is_string()) {
        fail(inQuotes(name) + " must be a text");
        return;
    }
    out = v->get<std::string>();
}

void ReaderFields::color(std::string_view name, Color& out) {
    const nlohmann::json* v = find(name);
    if (v == nullptr) return;
    const auto parsed = v->is_string() ? parseHtmlColor(v->get<std::string>()) : std::nullopt;
    if (!parsed) {
        fail(inQuotes(name) + " must be a colour text like \"#RRGGBB\", not " + v->dump());
        return;
    }
    out = *parsed;
}

void ReaderFields::vec3(std::string_view name, glm::vec3& out, float low, float high) {
    const nlohmann::json* v = find(name);
    if (v == nullptr) return;
    // A single number fills all three axes: 2 gives (2, 2, 2).
    if (inRange(*v, low, high)) {
        out = glm::vec3(v->get<float>());
    } else if (v->is_array() && v->size() == 3 && inRange((*v)[0], low, high) && inRange((*v)[1], low, high) &&
               inRange((*v)[2], low, high)) {
        out = glm::vec3((*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>());
    } else {
        fail(inQuotes(name) + " must be one or three numbers" + rangeText(low, high));
    }
}

bool ReaderFields::readPoint(const nlohmann::json& v, glm::vec3& out, float low, float high) {
    // The size is tested before the elements, since indexing a const array past its end is
    // undefined.
    if (!v.is_array() || v.size() != 3 || !inRange(v[0], low, high) || !inRange(v[1], low, high) ||
        !inRange(v[2], low, high)) {
        return false;
    }
    out = glm::vec3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
    return true;
}

std::string ReaderFields::pointExpected(float low, float high) { return "must be three numbers" + rangeText(low, high); }

void ReaderFields::point(std::string_view name, glm::vec3& out, float low, float high) {
    const nlohmann::json* v = find(name);
    if (v != nullptr && !readPoint(*v, out, low, high)) fail(inQuotes(name) + " " + pointExpected(low, high));
}

const nlohmann::json& ReaderFields::member(std::string_view name) {
    // Static, so the returned reference stays valid; a member written as null looks the same to
    // the caller as an absent one.
    static const nlohmann::json absent;
    const nlohmann::json* v = find(name);
    return v != nullptr ? *v : absent;
}

void ReaderFields::fail(const std::string& error) {
    // With the prefix "colorKeys[1]: ", a bad "time" gives: colorKeys[1]: "time" must be a number.
    if (error_.empty()) error_ = where_ + error;
}

std::string ReaderFields::finish() {
    // Skipped after an error, which would win over an unknown member anyway.
    if (!failed() && fields_.is_object()) {
        for (const auto& [key, value] : fields_.items()) {
            if (!known_.contains(key)) {
                // The key comes from the file, so it is escaped here.
                fail("unknown member " + quotedText(key));
                break;
            }
        }
    }
    return error_;
}

}  // namespace engine
