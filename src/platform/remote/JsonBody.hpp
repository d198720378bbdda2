#pragma once
// Turns a fetched body into a ReadResult. The database answers `null` for "nothing stored
// here", so that must not be confused with a stored value, and anything that is not JSON is
// a failed read rather than a value the game would later choke on.

#include <string>

#include "platform/remote/ReadResult.hpp"

namespace engine {

class JsonBody {
public:
    /// Judges `body`: not valid JSON (empty, or holding a NUL byte) fails; JSON null, with any
    /// whitespace around it and an optional leading byte order mark, is "no value"; anything
    /// else is a value whose text is kept exactly as received. Never recurses on nesting
    /// depth, so hostile bodies cannot overflow the stack.
    static ReadResult judge(std::string body);

    /// True when `body` is the JSON literal null with only JSON whitespace around it, after
    /// an optional leading UTF-8 byte order mark.
    static bool isNull(std::string_view body);
};

}  // namespace engine
