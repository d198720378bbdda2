#include "app/desktop/WindowModule.hpp"

#include <dlfcn.h>

#include <cstring>
#include <optional>
#include <system_error>

#include "platform/core/QuotedText.hpp"
#include "platform/core/desktop/SharedLibraryFile.hpp"
#include "session/AssetsLocation.hpp"
#include "quorbel/BuildSettings.hpp"

namespace quorbel {

namespace {

struct Loaded {
    const WindowModuleEntry* entry = nullptr;
    std::string error;
};

/// How a broken install is mended, said after what is wrong with it.
constexpr const char* kReinstall = " (reinstall the game: apt install --reinstall quorbel)";

/// What is wrong with the file before anything of it runs: its kind, a whole image, and the
/// release it says it is of (its own section, read from the file, so a module of another
/// release never runs a constructor in this process).
std::string refusedBeforeLoading(const std::filesystem::path& file) {
    const std::string named = "the window module " + engine::quotedText(file.string());
    if (std::string problem = engine::SharedLibraryFile::problem(file); !problem.empty()) {
        // "missing", what it is instead ("a folder, not a library"), or what is damaged in it.
        const bool whatItIs = problem == "missing" || problem.starts_with("a ");
        return named + " is " + (whatItIs ? problem : "damaged: " + problem) + kReinstall;
    }
    const std::optional<std::string> release = engine::SharedLibraryFile::section(file, kWindowModuleReleaseSection, 64);
    if (!release) return named + " is not the game's window module (it names no release)" + kReinstall;
    const std::string releaseText = release->substr(0, release->find('\0'));
    if (releaseText != build::version) {
        return named + " is of release " + engine::quotedText(releaseText) + ", the game of release " + build::version +
               kReinstall;
    }
    return {};
}

/// The entry with every function the executable calls; else nullptr.
const WindowModuleEntry* complete(const WindowModuleEntry* entry) {
    if (entry == nullptr || entry->version == nullptr || entry->open == nullptr || entry->showError == nullptr) {
        return nullptr;
    }
    return std::strcmp(entry->version, build::version) == 0 ? entry : nullptr;
}

Loaded loadFrom(const std::filesystem::path& file) {
    if (std::string refused = refusedBeforeLoading(file); !refused.empty()) return {nullptr, refused};
    // Every symbol is bound now, so a module that doesn't fit this executable fails here with
    // the name it lacks rather than part-way through a frame. Never closed: see load().
    void* handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = ::dlerror();
        return {nullptr, "can't load the window module: " + std::string(why != nullptr ? why : file.string()) + kReinstall};
    }
    auto* entryPoint = reinterpret_cast<const WindowModuleEntry* (*)()>(::dlsym(handle, "quorbel_window_module"));
    const WindowModuleEntry* entry = complete(entryPoint != nullptr ? entryPoint() : nullptr);
    if (entry == nullptr) {
        return {nullptr, "the window module " + engine::quotedText(file.string()) +
                             " is not the game's window module (its entry is missing or incomplete)" + kReinstall};
    }
    return {entry, {}};
}

}  // namespace

std::filesystem::path WindowModule::besideExecutable(const std::filesystem::path& executable) {
    return (executable.parent_path() / ".." / "lib" / "quorbel" / "quorbel-window.so").lexically_normal();
}

const WindowModuleEntry* WindowModule::load(std::string& error) {
    static const Loaded loaded = [] {
        const std::filesystem::path self = AssetsLocation::runningExecutable();
        if (self.empty()) return Loaded{nullptr, "the program can't tell where it is installed to find its window module"};
        return loadFrom(besideExecutable(self));
    }();
    if (loaded.entry == nullptr) error = loaded.error;
    return loaded.entry;
}

void WindowModule::showError(const std::string& title, const std::string& message) {
    std::string ignored;
    if (const WindowModuleEntry* module = load(ignored)) module->showError(title, message);
}

}  // namespace quorbel
