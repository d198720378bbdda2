/*
 * Checks an ELF image's headers against the size of the file holding them, and copies a named
 * section out, without mapping or running the image. Each public call wraps its source, an open
 * descriptor or a memory buffer, in a Reader, so problemOf() and sectionOf() work the same on
 * both. Both begin with readHeader(), since the table offsets and counts mean nothing until the
 * class and byte order match this build. Failures travel back as a short text in `why`, which the
 * section calls drop in favour of nullopt.
 */
#include "platform/core/desktop/SharedLibraryFile.hpp"

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/core/FileKind.hpp"

namespace engine {

namespace {

#if UINTPTR_MAX == 0xffffffffffffffffu
using Header = Elf64_Ehdr;
using ProgramHeader = Elf64_Phdr;
using SectionHeader = Elf64_Shdr;
constexpr unsigned char kClass = ELFCLASS64;
#else
using Header = Elf32_Ehdr;
using ProgramHeader = Elf32_Phdr;
using SectionHeader = Elf32_Shdr;
constexpr unsigned char kClass = ELFCLASS32;
#endif

#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr unsigned char kByteOrder = ELFDATA2LSB;
#else
constexpr unsigned char kByteOrder = ELFDATA2MSB;
#endif

#if defined(__x86_64__)
constexpr std::uint16_t kMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr std::uint16_t kMachine = EM_AARCH64;
#elif defined(__i386__)
constexpr std::uint16_t kMachine = EM_386;
#elif defined(__arm__)
constexpr std::uint16_t kMachine = EM_ARM;
#else
#error "no ELF machine number for this processor"
#endif

/// Reads `size` bytes at `offset` into `out`; false when they are not all there.
using Reader = std::function<bool(std::uint64_t offset, std::size_t size, void* out)>;

/// Whether [offset, offset + length) lies inside a file of `size` bytes (no overflow).
bool inside(std::uint64_t offset, std::uint64_t length, std::uint64_t size) {
    // Subtracting after the first test keeps the unsigned arithmetic from wrapping. With size 100,
    // offset 90 and length 20 fail because only 10 bytes remain; an offset near 2^64, whose sum
    // with the length could wrap to a small number, already fails the first test.
    return offset <= size && length <= size - offset;
}

std::string cutShort(std::uint64_t claimed, std::uint64_t size) {
    return "cut short: its headers claim " + std::to_string(claimed) + " bytes, the file has " + std::to_string(size);
}

/// The ELF header, checked to be one this process can load; else why not in `why`.
bool readHeader(const Reader& read, std::uint64_t size, Header& h, std::string& why) {
    if (size < sizeof h || !read(0, sizeof h, &h)) {
        why = size < sizeof h ? "cut short: " + std::to_string(size) + " bytes, too few for a library"
                              : "its first bytes could not be read";
        return false;
    }
    if (std::memcmp(h.e_ident, ELFMAG, SELFMAG) != 0) {
        why = "not a library (no ELF header)";
        return false;
    }
    // Class and byte order are single bytes of e_ident, readable in any ELF file. The wider fields
    // make sense only once these match, so they are tested first.
    if (h.e_ident[EI_CLASS] != kClass || h.e_ident[EI_DATA] != kByteOrder || h.e_machine != kMachine) {
        why = "a library for another kind of machine";
        return false;
    }
    if (h.e_type != ET_DYN) {
        why = "not a shared library";
        return false;
    }
    // The tables are read straight into arrays of these structs, so a different entry size would
    // misplace the entries after the first. With a count of zero the entry size does not matter.
    if ((h.e_phnum > 0 && h.e_phentsize != sizeof(ProgramHeader)) ||
        (h.e_shnum > 0 && h.e_shentsize != sizeof(SectionHeader))) {
        why = "its ELF headers are damaged";
        return false;
    }
    return true;
}

/// The section headers, each checked to lie inside the file; false with `why` when not.
bool readSections(const Reader& read, std::uint64_t size, const Header& h, std::vector<SectionHeader>& sections,
                  std::string& why) {
    const std::uint64_t table = static_cast<std::uint64_t>(h.e_shnum) * sizeof(SectionHeader);
    // An image without a section table passes: `sections` stays empty, and sectionOf() then finds
    // nothing.
    if (h.e_shnum == 0) return true;
    if (!inside(h.e_shoff, table, size)) {
        why = cutShort(h.e_shoff + table, size);
        return false;
    }
    sections.resize(h.e_shnum);
    if (!read(h.e_shoff, table, sections.data())) {
        why = "its section headers could not be read";
        return false;
    }
    for (const SectionHeader& s : sections) {
        // A NOBITS section such as .bss has a size in memory but no bytes in the file, and a NULL
        // entry describes no section, so neither is held against the file size.
        if (s.sh_type != SHT_NOBITS && s.sh_type != SHT_NULL && !inside(s.sh_offset, s.sh_size, size)) {
            why = cutShort(s.sh_offset + s.sh_size, size);
            return false;
        }
    }
    return true;
}

std::string problemOf(const Reader& read, std::uint64_t size) {
    Header h{};
    std::string why;
    if (!readHeader(read, size, h, why)) return why;
    const std::uint64_t table = static_cast<std::uint64_t>(h.e_phnum) * sizeof(ProgramHeader);
    if (h.e_phnum == 0) return "not a loadable library (no segments)";
    if (!inside(h.e_phoff, table, size)) return cutShort(h.e_phoff + table, size);
    std::vector<ProgramHeader> segments(h.e_phnum);
    if (!read(h.e_phoff, table, segments.data())) return "its segment headers could not be read";
    for (const ProgramHeader& p : segments) {
        if (p.p_type == PT_NULL) continue;
        // The size in the file counts, not p_memsz: a segment with 100 bytes in the file and 300
        // in memory needs only those 100 here, as the loader fills the rest with zeros.
        if (!inside(p.p_offset, p.p_filesz, size)) return cutShort(p.p_offset + p.p_filesz, size);
    }
    std::vector<SectionHeader> sections;
    if (!readSections(read, size, h, sections, why)) return why;
    return {};
}

std::optional<std::string> sectionOf(const Reader& read, std::uint64_t size, const std::string& name,
                                     std::size_t maxBytes) {
    Header h{};
    std::string why;
    std::vector<SectionHeader> sections;
    if (!readHeader(read, size, h, why) || !readSections(read, size, h, sections, why)) return std::nullopt;
    if (h.e_shstrndx == SHN_UNDEF || h.e_shstrndx >= sections.size()) return std::nullopt;
    const SectionHeader& names = sections[h.e_shstrndx];
    for (const SectionHeader& s : sections) {
        // The name needs its length plus a closing zero inside the table. For a 5-letter name at
        // offset 15 of a 20-byte table, 5 bytes remain and 5 <= 5 skips the entry. The offset is
        // tested first so that the subtraction cannot wrap.
        if (s.sh_type == SHT_NOBITS || s.sh_name >= names.sh_size || names.sh_size - s.sh_name <= name.size()) continue;
        std::string found(name.size() + 1, '\0');
        if (!read(names.sh_offset + s.sh_name, found.size(), found.data())) continue;
        // The zero after the name must be there too, or asking for ".text" would accept
        // ".text.hot".
        if (found.compare(0, name.size(), name) != 0 || found.back() != '\0') continue;
        // A section over the limit is refused whole, before memory is set aside for it, rather
        // than cut to maxBytes.
        if (s.sh_size > maxBytes) return std::nullopt;
        std::string bytes(static_cast<std::size_t>(s.sh_size), '\0');
        if (!read(s.sh_offset, bytes.size(), bytes.data())) return std::nullopt;
        return bytes;
    }
    return std::nullopt;
}

// Keeps the pointer, not a copy, so the buffer must stay alive while the Reader is used.
Reader memoryReader(const unsigned char* bytes, std::size_t size) {
    return [bytes, size](std::uint64_t offset, std::size_t length, void* out) {
        if (!inside(offset, length, size)) return false;
        if (length > 0) std::memcpy(out, bytes + offset, length);
        return true;
    };
}

// Borrows the descriptor; the caller closes it after the last read. pread() may return fewer bytes
// than asked, so the loop goes on from where it stopped until all are there. A result of 0 means
// end of file and counts as failure.
Reader fileReader(int fd) {
    return [fd](std::uint64_t offset, std::size_t length, void* out) {
        auto* at = static_cast<char*>(out);
        while (length > 0) {
            const ssize_t n = ::pread(fd, at, length, static_cast<off_t>(offset));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            at += n;
            offset += static_cast<std::uint64_t>(n);
            length -= static_cast<std::size_t>(n);
        }
        return true;
    };
}

/// The library file open for reading, with its size; -1 with `why` when it is no file to load.
int openRegular(const std::filesystem::path& file, std::uint64_t& size, std::string& why) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) {
        why = errno == ENOENT ? "missing" : "cannot be read (" + std::string(std::strerror(errno)) + ")";
        return -1;
    }
    if (!S_ISREG(info.st_mode)) {
        why = FileKind::ofMode(info.st_mode) + ", not a library";
        return -1;
    }
    // O_NONBLOCK keeps open() from waiting if a pipe has taken the path since stat(). The fstat()
    // below asks the opened file itself, so type and size belong to what is read.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        why = "cannot be read (" + std::string(std::strerror(errno)) + ")";
        if (fd >= 0) ::close(fd);
        return -1;
    }
    size = static_cast<std::uint64_t>(info.st_size);
    return fd;
}

}  // namespace

std::string SharedLibraryFile::problem(const std::filesystem::path& file) {
    std::uint64_t size = 0;
    std::string why;
    const int fd = openRegular(file, size, why);
    if (fd < 0) return why;
    why = problemOf(fileReader(fd), size);
    ::close(fd);
    return why;
}

std::optional<std::string> SharedLibraryFile::section(const std::filesystem::path& file, const std::string& name,
                                                      std::size_t maxBytes) {
    std::uint64_t size = 0;
    std::string why;
    const int fd = openRegular(file, size, why);
    if (fd < 0) return std::nullopt;
    auto bytes = sectionOf(fileReader(fd), size, name, maxBytes);
    ::close(fd);
    return bytes;
}

std::string SharedLibraryFile::problemOfImage(const unsigned char* bytes, std::size_t size) {
    return problemOf(memoryReader(bytes, size), size);
}

std::optional<std::string> SharedLibraryFile::sectionOfImage(const unsigned char* bytes, std::size_t size,
                                                             const std::string& name, std::size_t maxBytes) {
    return sectionOf(memoryReader(bytes, size), size, name, maxBytes);
}

}  // namespace engine
