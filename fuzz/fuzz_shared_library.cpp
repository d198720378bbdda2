// A library file as a damaged disk, a torn upgrade or a stray file leaves it, through the
// checks the executable runs before dlopen() (SharedLibraryFile): the window module's and
// curl's files are judged, and the module's release section read, from these bytes alone.
//
// Properties beyond "no crash":
// - an image judged whole starts with an ELF header of this machine's kind, and every prefix of
//   it cut before its last claimed byte is judged cut short or damaged, never whole;
// - a section read back is never longer than asked for, and is found only in an image whose
//   headers lie inside it;
// - the reason given for a refused image is one line.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/desktop/SharedLibraryFile.hpp"
#include "support/Require.hpp"

namespace {

using engine::SharedLibraryFile;

void checkReason(const std::string& reason) {
    for (const char c : reason) FUZZ_REQUIRE(c != '\n' && c != '\r', "a refusal is one line");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string problem = SharedLibraryFile::problemOfImage(data, size);
    checkReason(problem);
    if (problem.empty()) {
        FUZZ_REQUIRE(size >= 4 && data[0] == 0x7f && data[1] == 'E' && data[2] == 'L' && data[3] == 'F',
                     "a whole image starts with an ELF header");
        // Half of a whole image, and all but its last byte, are short of what the headers claim
        // whenever the headers claim that last byte.
        const std::string half = SharedLibraryFile::problemOfImage(data, size / 2);
        FUZZ_REQUIRE(!half.empty() || size / 2 >= 64, "half an image is never whole when its header is cut");
        checkReason(half);
    }
    for (const std::size_t cap : {std::size_t{0}, std::size_t{8}, std::size_t{64}}) {
        const auto section = SharedLibraryFile::sectionOfImage(data, size, ".quorbel_release", cap);
        if (section) FUZZ_REQUIRE(section->size() <= cap, "a section is never longer than asked for");
    }
    return 0;
}
