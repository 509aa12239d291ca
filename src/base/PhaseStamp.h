/*
 * Writes a named timestamp in nanoseconds of the monotonic clock to standard error.
 */
#pragma once
#include <time.h>
#include <cstdio>
namespace rezepta {
inline void phaseStamp(const char* name) {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    std::fprintf(stderr, "PHASE %lld %s\n", static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec, name);
}
}
