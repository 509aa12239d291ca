/*
 * Routes the global operator new forms defined here through one function that reports the size and
 * then calls malloc; the delete forms call free to match. An AllocationCounter only switches the
 * shared tallies on and off.
 */
#include "support/CountingAllocator.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace rezepta::test {

namespace {

// These are shared by the whole program, so counters must not overlap: a second one resets the
// first one's tallies, and its end stops both.
std::atomic<bool> counting{false};
std::atomic<std::size_t> countedSize{0};
std::atomic<std::size_t> total{0};
std::atomic<std::size_t> ofSize{0};

void* allocate(std::size_t size) noexcept {
    AllocationCounter::record(size);
    // malloc(0) may return null, which operator new would take for a failure, so one byte is
    // requested instead.
    return std::malloc(size == 0 ? 1 : size);
}

}  // namespace

AllocationCounter::AllocationCounter(std::size_t size) {
    countedSize = size;
    total = 0;
    ofSize = 0;
    // Switched on last, after the tallies are cleared.
    counting = true;
}

AllocationCounter::~AllocationCounter() {
    counting = false;
}

AllocationCount AllocationCounter::count() const {
    return {total.load(), ofSize.load()};
}

void AllocationCounter::record(std::size_t size) {
    if (counting.load()) {
        total.fetch_add(1);
        if (size == countedSize.load()) {
            ofSize.fetch_add(1);
        }
    }
}

}  // namespace rezepta::test

void* operator new(std::size_t size) {
    if (void* p = rezepta::test::allocate(size)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    // Forwarding counts an array allocation once, in the scalar form.
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return rezepta::test::allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return rezepta::test::allocate(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
