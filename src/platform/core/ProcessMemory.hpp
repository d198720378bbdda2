#pragma once
// The process's resident memory, now and at its peak, in MiB. On a desktop from /proc and
// getrusage (desktop/); in a browser, and the same build under node, the game's memory is the
// WebAssembly heap, which only grows, so it is its own peak: /proc and getrusage there would
// say nothing, or speak for node (web/).

namespace engine {

class ProcessMemory {
public:
    /// 0 where it can't be read.
    static double residentMiB();
    static double peakMiB();
};

}  // namespace engine
