#include "platform/remote/JsonBody.hpp"

#include <nlohmann/json.hpp>

namespace engine {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

bool JsonBody::isNull(std::string_view body) {
    // The parser skips a leading byte order mark, so "null" after one is JSON null too and
    // must not be taken for a value that would replace the stored copy.
    if (body.starts_with(kByteOrderMark)) body.remove_prefix(kByteOrderMark.size());
    constexpr std::string_view kWhitespace = " \t\n\r";
    const std::size_t first = body.find_first_not_of(kWhitespace);
    if (first == std::string_view::npos) return false;
    const std::size_t last = body.find_last_not_of(kWhitespace);
    return body.substr(first, last - first + 1) == "null";
}

ReadResult JsonBody::judge(std::string body) {
    // accept() runs the SAX parser, which keeps its nesting state on the heap; parse() into a
    // json value would be fine too, but destroying a deeply nested value recurses. The
    // parser takes a NUL byte for the end of its input, so "null\0junk" or a value with
    // anything after a NUL would pass; no JSON text can hold a raw NUL, so such a body is not
    // JSON.
    if (body.find('\0') != std::string::npos || !nlohmann::json::accept(body)) {
        return ReadResult::failure("body is not valid JSON");
    }
    ReadResult result;
    if (isNull(body)) return result;
    result.exists = true;
    result.rawJson = std::move(body);
    return result;
}

}  // namespace engine
