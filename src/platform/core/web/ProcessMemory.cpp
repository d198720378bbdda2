/*
 * Reports Emscripten's heap size in MiB; that heap only grows, so current equals peak.
 */
#include "platform/core/ProcessMemory.hpp"

#include <emscripten/heap.h>

namespace engine {

double ProcessMemory::residentMiB() { return static_cast<double>(emscripten_get_heap_size()) / (1024.0 * 1024.0); }

double ProcessMemory::peakMiB() { return residentMiB(); }

}  // namespace engine
