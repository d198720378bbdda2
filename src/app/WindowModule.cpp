/*
 * Finds the window module relative to the running executable, loads it and hands out its entry
 * table. A candidate has to be a regular file, load with its symbols bound, export the entry
 * function and carry this build's version string. The outcome is kept for the whole process, and
 * the error window goes through the same load.
 */
#include "app/WindowModule.hpp"

#include <dlfcn.h>

#include <cstring>
#include <system_error>

#include "session/AssetsLocation.hpp"
#include "quorbel/BuildSettings.hpp"

namespace quorbel {

namespace {

struct Loaded {
    const WindowModuleEntry* entry = nullptr;
    std::string error;
};

Loaded loadFrom(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        return {nullptr, "the window module " + file.string() + " is missing (is the game installed whole?)"};
    }
    // Every symbol is bound now, so a module that doesn't fit this executable fails here with
    // the name it lacks rather than part-way through a frame. Never closed: see load().
    void* handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        // dlerror() may return null, which std::string can't be built from, so the path stands in.
        const char* why = ::dlerror();
        return {nullptr, "can't load the window module: " + std::string(why != nullptr ? why : file.string())};
    }
    auto* entryPoint = reinterpret_cast<const WindowModuleEntry* (*)()>(::dlsym(handle, "quorbel_window_module"));
    const WindowModuleEntry* entry = entryPoint != nullptr ? entryPoint() : nullptr;
    if (entry == nullptr) return {nullptr, file.string() + " is not the game's window module"};
    if (std::strcmp(entry->version, build::version) != 0) {
        return {nullptr, "the window module " + file.string() + " is of release " + entry->version +
                             ", the game of release " + build::version + " (is the game installed whole?)"};
    }
    return {entry, {}};
}

}  // namespace

// For /opt/game/bin/quorbel this gives /opt/game/lib/quorbel/quorbel-window.so. The ".." is folded
// as text, without following symbolic links.
std::filesystem::path WindowModule::besideExecutable(const std::filesystem::path& executable) {
    return (executable.parent_path() / ".." / "lib" / "quorbel" / "quorbel-window.so").lexically_normal();
}

// The static runs its initializer once, so a failure is remembered too and later calls don't
// retry. The entry points into the module, which therefore stays loaded. `error` is written only
// when null is returned.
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
