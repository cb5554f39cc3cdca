#pragma once
// How a fuzz target says that a promise of the code it drives was broken.
#include <cstdio>
#include <cstdlib>

namespace fuzz {

// A broken promise: say which, then stop as a crash does, so libFuzzer keeps the input.
[[noreturn]] inline void fail(const char* what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

inline void check(bool holds, const char* what) {
    if (!holds) fail(what);
}

}  // namespace fuzz
