# cmake -DINPUT=file -DOUTPUT=file.cpp -DSYMBOL=name -P EmbedFile.cmake: writes a C++ file that
# holds INPUT's bytes as `quorbel::embedded::SYMBOL` (a std::span), for a file the program
# carries inside itself.
file(READ "${INPUT}" bytes HEX)
string(LENGTH "${bytes}" length)
math(EXPR size "${length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${bytes}")
string(REGEX REPLACE "((0x..,){16})" "\\1\n    " bytes "${bytes}")
get_filename_component(name "${INPUT}" NAME)
file(WRITE "${OUTPUT}.new" "// Made by the build from ${name} (cmake/EmbedFile.cmake).
#include <cstddef>
#include <span>

namespace quorbel::embedded {
namespace {
const unsigned char bytes[${size}] = {
    ${bytes}
};
}  // namespace
extern const std::span<const unsigned char> ${SYMBOL}(bytes, ${size});
}  // namespace quorbel::embedded
")
# Rewritten only when different, so an unchanged picture recompiles nothing.
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
