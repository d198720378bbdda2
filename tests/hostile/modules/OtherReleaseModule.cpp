// A window module of another release whose constructor leaves a mark: a module the executable
// refuses must be refused before any of its code runs, constructors included.

#include <cstdio>
#include <cstdlib>

#include "app/desktop/WindowModule.hpp"

namespace {

[[gnu::used, gnu::section(".quorbel_release")]] const char release[] = "0.0.0-other";

const quorbel::WindowModuleEntry entry{"0.0.0-other", nullptr, nullptr};

[[gnu::constructor]] void leaveMark() {
    if (const char* mark = std::getenv("QUORBEL_FIXTURE_MARK")) {
        if (std::FILE* f = std::fopen(mark, "w")) std::fclose(f);
    }
}

}  // namespace

extern "C" const quorbel::WindowModuleEntry* quorbel_window_module() { return &entry; }
