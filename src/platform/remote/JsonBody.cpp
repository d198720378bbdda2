#include "platform/remote/JsonBody.hpp"

#include <nlohmann/json.hpp>

namespace engine {

bool JsonBody::isNull(std::string_view body) {
    constexpr std::string_view kWhitespace = " \t\n\r";
    const std::size_t first = body.find_first_not_of(kWhitespace);
    if (first == std::string_view::npos) return false;
    const std::size_t last = body.find_last_not_of(kWhitespace);
    return body.substr(first, last - first + 1) == "null";
}

ReadResult JsonBody::judge(std::string body) {
    // accept() runs the SAX parser, which keeps its nesting state on the heap; parse() into a
    // json value would be fine too, but destroying a deeply nested value recurses.
    if (!nlohmann::json::accept(body)) return ReadResult::failure("body is not valid JSON");
    ReadResult result;
    if (isNull(body)) return result;
    result.exists = true;
    result.rawJson = std::move(body);
    return result;
}

}  // namespace engine
