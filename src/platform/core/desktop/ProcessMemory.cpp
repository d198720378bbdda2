/*
 * Reads this process's current and peak resident memory from Linux, in MiB.
 */
#include "platform/core/ProcessMemory.hpp"

#include <sys/resource.h>
#include <unistd.h>

#include <fstream>

namespace engine {

double ProcessMemory::residentMiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    if (!(statm >> pages >> resident)) return 0.0;
    // statm counts pages: 2560 resident pages of 4096 bytes give 10.
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double ProcessMemory::peakMiB() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in KiB, so 51200 becomes 50.
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

}  // namespace engine
