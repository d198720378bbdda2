// A window module of the right release whose entry has no functions: what a module built
// from a half-finished tree would hand over. The executable must refuse it, not call through it.

#include "app/desktop/WindowModule.hpp"

namespace {

[[gnu::used, gnu::section(".quorbel_release")]] const char release[] = QUORBEL_FIXTURE_RELEASE;

const quorbel::WindowModuleEntry entry{QUORBEL_FIXTURE_RELEASE, nullptr, nullptr};

}  // namespace

extern "C" const quorbel::WindowModuleEntry* quorbel_window_module() { return &entry; }
