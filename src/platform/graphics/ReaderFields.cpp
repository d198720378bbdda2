/*
 * Turns JSON members into typed values through one private lookup, which records the requested
 * name and yields null when the member is absent or an error already exists. A getter checks the
 * JSON type before converting and writes its target only after every check passes, so a rejected
 * value leaves the caller's default intact. Errors collect in one string whose emptiness is the
 * success state. Call finish() after all getters, because it judges unknown members by the names
 * requested so far.
 */
#include "platform/graphics/ReaderFields.hpp"

#include <charconv>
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
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating zero, so the end pointer sets the length; 0.5f gives "0.5",
    // not "0.500000".
    return std::string(buffer, result.ptr);
}

std::string rangeText(float low, float high) { return "from " + shortest(low) + " to " + shortest(high); }

}  // namespace

ReaderFields::ReaderFields(const nlohmann::json& fields, std::string where)
    : fields_(fields), where_(std::move(where)), known_{"type"} {
    if (!fields_.is_object()) fail("must be an object");
}

const nlohmann::json* ReaderFields::find(std::string_view name) {
    // Recorded before the early return, so asking for an optional member that is absent still
    // makes its name legal.
    known_.emplace(name);
    if (failed() || !fields_.is_object()) return nullptr;
    auto it = fields_.find(std::string(name));
    return it == fields_.end() ? nullptr : &*it;
}

bool ReaderFields::has(std::string_view name) { return find(name) != nullptr; }

void ReaderFields::number(std::string_view name, float& out, float low, float high) {
    const nlohmann::json* v = find(name);
    if (v == nullptr) return;
    // The type test comes first because get<float>() throws on a string. Comparing as float lets a
    // JSON 0.1 meet a low bound of 0.1f, which is slightly larger than the double 0.1.
    if (!isFloatNumber(*v) || v->get<float>() < low || v->get<float>() > high) {
        fail(inQuotes(name) + " must be a number " + rangeText(low, high));
        return;
    }
    out = v->get<float>();
}

void ReaderFields::integer(std::string_view name, int& out, int low, int high) {
    const nlohmann::json* v = find(name);
    if (v == nullptr) return;
    // Compared as long long before narrowing, so 3000000000 is rejected instead of wrapping into
    // int. A value written 3.0 is stored as floating point and fails too.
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
    const auto inRange = [&](const nlohmann::json& e) {
        return isFloatNumber(e) && e.get<float>() >= low && e.get<float>() <= high;
    };
    // A single number fills all three axes: 2 becomes (2, 2, 2).
    if (inRange(*v)) {
        out = glm::vec3(v->get<float>());
    } else if (v->is_array() && v->size() == 3 && inRange((*v)[0]) && inRange((*v)[1]) && inRange((*v)[2])) {
        out = glm::vec3((*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>());
    } else {
        fail(inQuotes(name) + " must be one or three numbers " + rangeText(low, high));
    }
}

const nlohmann::json& ReaderFields::member(std::string_view name) {
    // Static, so the returned reference stays valid after the call. An explicit JSON null looks
    // the same to the caller as an absent member; has() tells them apart.
    static const nlohmann::json absent;
    const nlohmann::json* v = find(name);
    return v != nullptr ? *v : absent;
}

void ReaderFields::fail(const std::string& error) {
    if (error_.empty()) error_ = where_ + error;
}

std::string ReaderFields::finish() {
    // Skipped after an earlier error, which would win anyway.
    if (!failed() && fields_.is_object()) {
        for (const auto& [key, value] : fields_.items()) {
            if (!known_.contains(key)) {
                fail("unknown member " + quotedText(key));
                break;
            }
        }
    }
    return error_;
}

}  // namespace engine
