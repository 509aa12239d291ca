#pragma once

// The fuzz targets' assertion: a broken expectation stops the run at once
// with a crash that libFuzzer reports and keeps the input for.

namespace rezepta::fuzz {

inline void check(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

}  // namespace rezepta::fuzz
