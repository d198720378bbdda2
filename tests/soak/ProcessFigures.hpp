#pragma once
// What the kernel says this process holds: peak and current resident memory, open file
// descriptors and threads. Read from /proc/self, so a soak run can tell growth from noise.

#include <string>

namespace soak {

struct ProcessFigures {
    /// Peak resident memory so far (VmHWM), in KiB; -1 when /proc can't be read.
    long peakKiB = -1;
    /// Resident memory now (VmRSS), in KiB; -1 when /proc can't be read.
    long residentKiB = -1;
    /// Entries of /proc/self/fd, not counting the one the listing itself opens.
    int openFiles = -1;
    /// Entries of /proc/self/task.
    int threads = -1;

    /// The figures now.
    static ProcessFigures now();
    /// "peak=… KiB rss=… KiB fds=… threads=…", for the run's log.
    std::string line() const;
};

}  // namespace soak
