#include "ProcessFigures.hpp"

#include <dirent.h>

#include <fstream>
#include <sstream>

namespace soak {

namespace {

/// The KiB figure of a "Name:   1234 kB" line of /proc/self/status, or -1.
long statusKiB(const std::string& name) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.compare(0, name.size() + 1, name + ":") != 0) continue;
        std::istringstream fields(line.substr(name.size() + 1));
        long kib = -1;
        fields >> kib;
        return kib;
    }
    return -1;
}

/// Entries of a /proc directory, "." and ".." left out; -1 when it can't be opened. The
/// directory stream holds a descriptor of its own while it is read.
int entries(const char* path) {
    DIR* dir = ::opendir(path);
    if (dir == nullptr) return -1;
    int count = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") ++count;
    }
    ::closedir(dir);
    return count;
}

}  // namespace

ProcessFigures ProcessFigures::now() {
    ProcessFigures f;
    f.peakKiB = statusKiB("VmHWM");
    f.residentKiB = statusKiB("VmRSS");
    const int fds = entries("/proc/self/fd");
    f.openFiles = fds < 0 ? -1 : fds - 1;
    f.threads = entries("/proc/self/task");
    return f;
}

std::string ProcessFigures::line() const {
    std::ostringstream out;
    out << "peak=" << peakKiB << " KiB rss=" << residentKiB << " KiB fds=" << openFiles << " threads=" << threads;
    return out.str();
}

}  // namespace soak
