/*
 * Checks and copies the members of one JSON entry into typed variables, holding on to the first
 * problem met. Construction refuses a non-object or an unlisted member. After that each typed read
 * goes through find, which yields nothing for an absent member or once an error is held, so the
 * output keeps the value it had. A wrong value calls fail and also leaves the output alone. The
 * entry is held by reference and must outlive the reader.
 */
#include "platform/ui/UIFieldReader.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/HtmlColor.hpp"
#include "platform/core/JsonNumber.hpp"
#include "platform/core/QuotedText.hpp"

namespace engine {

namespace {

std::string quoted(const char* member) { return "\"" + std::string(member) + "\""; }

// Finite and within the float range: a finite double can still be an infinite float.
bool finiteNumber(const nlohmann::json& v) { return isFloatNumber(v); }

std::string formatNumber(float value) {
    std::string s = std::to_string(value);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

}  // namespace

UIFieldReader::UIFieldReader(const nlohmann::json& fields, std::initializer_list<const char*> known) : fields_(fields) {
    if (!fields.is_object()) {
        fail("must be an object");
        return;
    }
    for (const auto& item : fields.items()) {
        const std::string& member = item.key();
        if (member == "type") continue;
        const bool isKnown = std::any_of(known.begin(), known.end(), [&](const char* k) { return member == k; });
        if (isKnown) continue;
        std::string list;
        for (const char* k : known) list += (list.empty() ? "" : ", ") + std::string(k);
        fail("unknown member " + quotedText(member) + " (known: " + list + ")");
        return;
    }
}

void UIFieldReader::fail(std::string error) {
    if (error_.empty()) error_ = std::move(error);
}

const nlohmann::json* UIFieldReader::find(const char* member) const {
    if (!error_.empty() || !fields_.is_object()) return nullptr;
    auto it = fields_.find(member);
    return it == fields_.end() ? nullptr : &*it;
}

// Unlike find, this answers even after an error is held, so choice has to look at error_ again
// once it has read its text.
bool UIFieldReader::has(const char* member) const { return fields_.is_object() && fields_.contains(member); }

void UIFieldReader::vec2(const char* member, glm::vec2& out) {
    const auto* v = find(member);
    if (v == nullptr) return;
    if (!v->is_array() || v->size() != 2 || !finiteNumber((*v)[0]) || !finiteNumber((*v)[1])) {
        fail(quoted(member) + " must be two numbers");
        return;
    }
    out = {(*v)[0].get<float>(), (*v)[1].get<float>()};
}

void UIFieldReader::number(const char* member, float& out, float low, float high) {
    const auto* v = find(member);
    if (v == nullptr) return;
    // The number test comes first because get<double> throws on a text or an object. Both bounds
    // are allowed and compared before narrowing: with 0 to 1, 1.00000001 is refused although as a
    // float it would round to 1.
    const bool inRange = finiteNumber(*v) && v->get<double>() >= low && v->get<double>() <= high;
    if (inRange) {
        out = v->get<float>();
        return;
    }
    std::string range;
    // An infinite high means no upper bound, so the message reads "0 or more" instead of naming
    // infinity.
    if (std::isinf(high)) {
        range = formatNumber(low) + " or more";
    } else {
        range = formatNumber(low) + " to " + formatNumber(high);
    }
    fail(quoted(member) + " must be a number, " + range);
}

void UIFieldReader::integer(const char* member, int& out) {
    const auto* v = find(member);
    if (v == nullptr) return;
    // A number written 2.0 is stored as a float and refused like 2.5. The limits are tested as
    // long long, so 3000000000 is refused before get<int> could narrow it.
    if (!v->is_number_integer() || v->get<long long>() < -1000000 || v->get<long long>() > 1000000) {
        fail(quoted(member) + " must be a whole number");
        return;
    }
    out = v->get<int>();
}

void UIFieldReader::flag(const char* member, bool& out) {
    const auto* v = find(member);
    if (v == nullptr) return;
    if (!v->is_boolean()) {
        fail(quoted(member) + " must be true or false");
        return;
    }
    out = v->get<bool>();
}

void UIFieldReader::text(const char* member, std::string& out) {
    const auto* v = find(member);
    if (v == nullptr) return;
    if (!v->is_string()) {
        fail(quoted(member) + " must be a text");
        return;
    }
    out = v->get<std::string>();
}

void UIFieldReader::color(const char* member, Color& out) {
    const auto* v = find(member);
    if (v == nullptr) return;
    if (v->is_string()) {
        // A text that does not parse drops out of this branch to the shared failure at the end, as
        // does an array of the wrong length.
        if (auto parsed = parseHtmlColor(v->get<std::string>())) {
            out = *parsed;
            return;
        }
    } else if (v->is_array() && (v->size() == 3 || v->size() == 4) &&
               std::all_of(v->begin(), v->end(), [](const auto& e) {
                   return finiteNumber(e) && e.template get<double>() >= 0.0 && e.template get<double>() <= 1.0;
               })) {
        out = Color((*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>(),
                    v->size() == 4 ? (*v)[3].get<float>() : 1.0f);
        return;
    }
    fail(quoted(member) + " must be a colour text like \"#FF8800\" or [r, g, b(, a)] in 0..1");
}

}  // namespace engine
