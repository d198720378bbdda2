#pragma once
// A property a fuzz target checks beyond "no crash": when it breaks, say which one and abort,
// so libFuzzer keeps the input as a crash reproducer and the run fails.

#include <cstdio>
#include <cstdlib>

/// Aborts the run with `what` when `condition` does not hold.
#define FUZZ_REQUIRE(condition, what)                                                               \
    do {                                                                                            \
        if (!(condition)) {                                                                         \
            std::fprintf(stderr, "fuzz property broken: %s\n  at %s:%d\n", what, __FILE__, __LINE__); \
            std::abort();                                                                           \
        }                                                                                           \
    } while (0)
