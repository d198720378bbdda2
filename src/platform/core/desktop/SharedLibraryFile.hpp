#pragma once
// A shared library's file checked before dlopen() maps it. The loader maps every segment its
// headers name and reads them as it links: a file cut short (a torn copy, a full disk during
// an upgrade) kills the process with SIGBUS inside the loader, with no word of what was
// wrong. So the file is checked first: a regular file, an ELF image of this machine's kind,
// and every segment and section its headers claim lying inside the file. A section of the
// file can also be read without loading it, so a module's release is known before any of
// its code (its constructors) runs.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

class SharedLibraryFile {
public:
    /// Empty when `file` can be handed to dlopen(); else what is wrong with it, in a few words
    /// ("a folder, not a library", "cut short: 1220 of its 1808 bytes are missing").
    static std::string problem(const std::filesystem::path& file);

    /// The bytes of the section called `name` (at most `maxBytes` of them); nullopt when the
    /// file is not a whole image of this machine's kind or has no such section.
    static std::optional<std::string> section(const std::filesystem::path& file, const std::string& name,
                                              std::size_t maxBytes);

    /// problem() for an image already in memory (what the file holds).
    static std::string problemOfImage(const unsigned char* bytes, std::size_t size);
    /// section() for an image already in memory.
    static std::optional<std::string> sectionOfImage(const unsigned char* bytes, std::size_t size,
                                                     const std::string& name, std::size_t maxBytes);
};

}  // namespace engine
