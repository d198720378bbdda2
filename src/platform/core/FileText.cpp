#include "platform/core/FileText.hpp"

#include <fstream>
#include <system_error>

namespace engine {

FileText readFileText(const std::filesystem::path& file, std::size_t maxBytes) {
    FileText out;
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        out.error = "cannot read (" + ec.message() + ")";
        return out;
    }
    if (size > maxBytes) {
        out.error = "larger than " + std::to_string(maxBytes) + " bytes";
        return out;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        out.error = "cannot read (cannot open it)";
        return out;
    }
    // The size it had a moment ago: a file that grew since is read only that far, so the cap
    // holds; one that shrank gives what it has.
    out.text.resize(static_cast<std::size_t>(size));
    in.read(out.text.data(), static_cast<std::streamsize>(size));
    if (in.bad()) {
        out.text.clear();
        out.error = "cannot read";
        return out;
    }
    out.text.resize(static_cast<std::size_t>(in.gcount()));
    return out;
}

}  // namespace engine
