/*
 * Turns JSON text into the records of the remote data and the stored theme list. The fromJson
 * overloads parse the text to an object, then run one small reader per member; the first reader
 * that fails ends the whole mapping. readColorList wraps a stored bare array so that it can take
 * the same path. Parse errors come back as false or an empty list, not as exceptions.
 */
#include "services/Constant.hpp"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/core/HtmlColor.hpp"

namespace quorbel {

namespace {

using nlohmann::json;

// Each reader leaves the field at its zero value when the member is absent or null and
// fails on a member of another type.
bool readText(const json& object, const char* member, std::string& field) {
    auto it = object.find(member);
    if (it == object.end() || it->is_null()) return true;
    if (!it->is_string()) return false;
    field = it->get<std::string>();
    return true;
}

bool readInt(const json& object, const char* member, int& field) {
    auto it = object.find(member);
    if (it == object.end() || it->is_null()) return true;
    if (it->is_number_integer()) {
        // The parser keeps numbers without a minus sign as unsigned, so these are compared as
        // unsigned before narrowing: 3000000000 is above 2147483647 and fails.
        if (it->is_number_unsigned()) {
            const auto v = it->get<std::uint64_t>();
            if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
            field = static_cast<int>(v);
            return true;
        }
        // Reached by parsed numbers written with a minus sign; they are range-checked at 64 bits
        // before the cast.
        const auto v = it->get<std::int64_t>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
        field = static_cast<int>(v);
        return true;
    }
    if (it->is_number_float()) {
        // 3.0 is an integer written loosely; 3.5 is not an integer at all.
        const double v = it->get<double>();
        // The range test must come before the cast, because converting a double that does not fit
        // an int is undefined behaviour. So 1e3 is read as 1000, while 3e9 is refused.
        if (!std::isfinite(v) || v != std::floor(v) || v < std::numeric_limits<int>::min() ||
            v > std::numeric_limits<int>::max()) {
            return false;
        }
        field = static_cast<int>(v);
        return true;
    }
    return false;
}

bool readBool(const json& object, const char* member, bool& field) {
    auto it = object.find(member);
    if (it == object.end() || it->is_null()) return true;
    if (!it->is_boolean()) return false;
    field = it->get<bool>();
    return true;
}

// Collects into a separate list and moves it to the field only at the end, so one bad element
// rejects the whole list and leaves the field as it was. A null element counts as bad, unlike a
// null member.
template <class Record, class ReadOne>
bool readList(const json& object, const char* member, std::vector<Record>& field, ReadOne readOne) {
    auto it = object.find(member);
    if (it == object.end() || it->is_null()) return true;
    if (!it->is_array()) return false;
    std::vector<Record> list;
    list.reserve(it->size());
    for (const json& element : *it) {
        Record record;
        if (!element.is_object() || !readOne(element, record)) return false;
        list.push_back(std::move(record));
    }
    field = std::move(list);
    return true;
}

// The key spellings, "raodcolor" included, are those used in the JSON. A changed spelling would
// raise no error: the member would count as absent and the field would stay empty.
bool readColors(const json& o, Constant::Colors& c) {
    return readText(o, "background", c.background) && readText(o, "obstacle", c.obstacle) &&
           readText(o, "player", c.player) && readText(o, "playertrails", c.playertrails) &&
           readText(o, "raodcolor", c.raodcolor) && readText(o, "textcolor", c.textcolor);
}

bool readAdData(const json& o, Constant::AdData& a) {
    return readInt(o, "ad_id", a.ad_id) && readText(o, "ad_type", a.ad_type) &&
           readBool(o, "is_ad_show", a.is_ad_show) && readInt(o, "counter_start", a.counter_start) &&
           readInt(o, "counter_match", a.counter_match) && readInt(o, "counter_end", a.counter_end);
}

std::optional<json> parseObject(std::string_view text) {
    // With exceptions switched off, malformed text gives a discarded value instead of a throw.
    // Valid JSON whose top level is not an object, such as an array, is refused as well.
    json parsed = json::parse(text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
    return parsed;
}

}  // namespace

const std::string& Constant::defaultColors() {
    // A bare array without the "colors" wrapper, which is the form readColorList expects.
    static const std::string text =
        " [\r\n    {\r\n      \"background\": \"#5CDB95\",\r\n      \"obstacle\": \"#379683\",\r\n"
        "      \"player\": \"#8EE4AF\",\r\n      \"playertrails\": \"#FFFFFF\",\r\n"
        "      \"raodcolor\": \"#05386B\",\r\n      \"textcolor\": \"#8EE4AF\"\r\n    }\r\n]";
    return text;
}

engine::Color Constant::getColor(std::string_view color) {
    return engine::parseHtmlColor(color).value_or(engine::transparentBlack);
}

bool Constant::fromJson(std::string_view text, Response& out) {
    auto parsed = parseObject(text);
    if (!parsed) return false;
    // Filled aside and moved to the caller's record only after every reader has succeeded.
    Response record;
    if (!readList(*parsed, "colors", record.colors, readColors)) return false;
    out = std::move(record);
    return true;
}

bool Constant::fromJson(std::string_view text, AppConfigResponse& out) {
    auto parsed = parseObject(text);
    if (!parsed) return false;
    AppConfigResponse record;
    if (!readInt(*parsed, "version_code", record.version_code) ||
        !readList(*parsed, "ad_data", record.ad_data, readAdData)) {
        return false;
    }
    out = std::move(record);
    return true;
}

Constant::Response Constant::readColorList(std::string_view storedText) {
    // The JSON parser skips a byte order mark at the start of a text, so the remote client
    // accepts such a body and it is stored as received; inside the wrapper the mark would be a
    // stray character, so it goes first.
    constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    if (storedText.starts_with(byteOrderMark)) storedText.remove_prefix(byteOrderMark.size());
    Response response;
    // For example, [{"player":"#8EE4AF"}] becomes {"colors":[{"player":"#8EE4AF"}]} and gives one
    // theme whose other five texts are empty. Empty stored text leaves no value after the colon,
    // fails to parse and gives no themes.
    const std::string wrapped = "{\"colors\":" + std::string(storedText) + "}";
    if (!fromJson(wrapped, response)) return Response{};
    return response;
}

// The result points into the given list, so the list must outlive it; do not pass a temporary and
// keep the pointer. With three themes the indices 0 to 2 are valid.
const Constant::Colors* Constant::themeAt(const Response& list, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.colors.size()) return nullptr;
    return &list.colors[static_cast<std::size_t>(index)];
}

}  // namespace quorbel
