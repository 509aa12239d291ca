#pragma once

// Counts the allocations a piece of code makes. Linking CountingAllocator.cpp
// into a test program replaces the global operator new and delete of that
// program, so it goes only into test programs of their own.

#include <cstddef>

namespace rezepta::test {

struct AllocationCount {
    std::size_t total = 0;
    // Of those, the allocations of exactly the size given to the counter.
    std::size_t ofSize = 0;
};

// Counts from construction to destruction; allocations by other means (ICU's
// own allocator) can be reported through record().
class AllocationCounter {
public:
    explicit AllocationCounter(std::size_t size = 0);
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    AllocationCount count() const;
    // Counts one allocation of `size` bytes while any counter runs.
    static void record(std::size_t size);
};

}  // namespace rezepta::test
