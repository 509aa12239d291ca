#pragma once

// REZEPTA_REQUIRE(condition) checks a precondition that a header states with
// "REQUIRES:". In a debug build a condition that does not hold stops the
// program at once, naming the condition and where it was checked; with NDEBUG
// the condition is not evaluated.

#include <cstdio>
#include <cstdlib>

namespace rezepta {

[[noreturn]] inline void requirementFailed(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: requirement failed: %s\n", file, line, condition);
    std::abort();
}

}  // namespace rezepta

#ifdef NDEBUG
#define REZEPTA_REQUIRE(condition) static_cast<void>(sizeof((condition) ? 1 : 0))
#else
#define REZEPTA_REQUIRE(condition)      \
    ((condition) ? static_cast<void>(0) \
                 : ::rezepta::requirementFailed(#condition, __FILE__, __LINE__))
#endif
