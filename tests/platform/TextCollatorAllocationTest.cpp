// A program of its own: it replaces the global operator new and ICU's memory
// functions to count every allocation made while a comparison runs.

#include <gtest/gtest.h>
#include <unicode/uclean.h>

#include <cstdlib>
#include <string>

#include "platform/HeadlessPlatform.h"
#include "platform/TextCollator.h"
#include "support/CountingAllocator.h"

namespace {

// Every allocation ICU made, counted or not.
std::size_t icuAllocations = 0;

void* U_CALLCONV countingAlloc(const void*, std::size_t size) {
    ++icuAllocations;
    rezepta::test::AllocationCounter::record(size);
    return std::malloc(size == 0 ? 1 : size);
}
void* U_CALLCONV countingRealloc(const void*, void* block, std::size_t size) {
    ++icuAllocations;
    rezepta::test::AllocationCounter::record(size);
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

}  // namespace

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
    const test::AllocationCounter counter;
    for (const std::string& a : texts) {
        for (const std::string& b : texts) {
            collator.compare(a, b, true);
            collator.compare(a, b, false);
        }
    }
    EXPECT_EQ(counter.count().total, 0u);
}

TEST(TextCollatorAllocationTest, CountingSeesTheAllocationsOfLongerTexts) {
    ASSERT_TRUE(U_SUCCESS(icuHookStatus)) << u_errorName(icuHookStatus);
    const TextCollator collator("de_DE");
    collator.compare("a", "b", true);
    const std::string longer(300, 'x');
    const test::AllocationCounter counter;
    collator.compare(longer, longer + "y", true);
    EXPECT_GT(counter.count().total, 0u);
}

TEST(TextCollatorAllocationTest, APlatformOpensItsCollatorAtTheFirstComparison) {
    ASSERT_TRUE(U_SUCCESS(icuHookStatus)) << u_errorName(icuHookStatus);
    const std::size_t before = icuAllocations;
    HeadlessPlatform platform;
    EXPECT_EQ(icuAllocations, before) << "nothing of ICU before a comparison";
    EXPECT_LT(platform.compareText("Apfel", "Birne", false), 0);
    EXPECT_GT(icuAllocations, before);
}

}  // namespace
}  // namespace rezepta
