// A binary of its own: it replaces the global operator new and ICU's memory
// functions to count every allocation made while a comparison runs.

#include <gtest/gtest.h>
#include <unicode/uclean.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "platform/TextCollator.h"

namespace {

std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

void* allocate(std::size_t size) {
    if (counting.load()) {
        allocations.fetch_add(1);
    }
    return std::malloc(size == 0 ? 1 : size);
}

void* U_CALLCONV countingAlloc(const void*, std::size_t size) {
    return allocate(size);
}
void* U_CALLCONV countingRealloc(const void*, void* block, std::size_t size) {
    if (counting.load()) {
        allocations.fetch_add(1);
    }
    return std::realloc(block, size == 0 ? 1 : size);
}
void U_CALLCONV countingFree(const void*, void* block) {
    std::free(block);
}

// ICU takes its memory functions only before its first allocation.
UErrorCode icuHookStatus = [] {
    UErrorCode status = U_ZERO_ERROR;
    u_setMemoryFunctions(nullptr, countingAlloc, countingRealloc, countingFree, &status);
    return status;
}();

class CountAllocations {
  public:
    CountAllocations() {
        allocations = 0;
        counting = true;
    }
    ~CountAllocations() { counting = false; }
    long count() const { return allocations.load(); }
};

}  // namespace

void* operator new(std::size_t size) {
    if (void* p = allocate(size)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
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

namespace rezepta {
namespace {

TEST(TextCollatorAllocationTest, ComparingTextsOfUpTo255CharactersAllocatesNothing) {
    ASSERT_TRUE(U_SUCCESS(icuHookStatus)) << u_errorName(icuHookStatus);
    const TextCollator collator("de_DE");
    // Any lazy set-up inside ICU happens on first use, not per comparison.
    collator.compare("a", "b", true);
    collator.compare("a", "b", false);

    const std::string longest(255, '\xE4');
    const std::string longestUpper(255, '\xC4');
    const std::string texts[] = {"",
                                 "Apfel",
                                 "\xC4pfel",
                                 "Stra\xDF"
                                 "e",
                                 longest,
                                 longestUpper};
    const CountAllocations count;
    for (const std::string& a : texts) {
        for (const std::string& b : texts) {
            collator.compare(a, b, true);
            collator.compare(a, b, false);
        }
    }
    EXPECT_EQ(count.count(), 0);
}

TEST(TextCollatorAllocationTest, CountingSeesTheAllocationsOfLongerTexts) {
    ASSERT_TRUE(U_SUCCESS(icuHookStatus)) << u_errorName(icuHookStatus);
    const TextCollator collator("de_DE");
    collator.compare("a", "b", true);
    const std::string longer(300, 'x');
    const CountAllocations count;
    collator.compare(longer, longer + "y", true);
    EXPECT_GT(count.count(), 0);
}

}  // namespace
}  // namespace rezepta
