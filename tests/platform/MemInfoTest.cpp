/*
 * Short texts in the form of /proc/meminfo go through availableMemoryOf(), and the result is
 * compared with the expected number of bytes, or with nullopt where the text does not give enough
 * figures.
 */
#include "platform/MemInfo.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace rezepta {
namespace {

constexpr std::uint64_t kKiB = 1024;

// The first lines of /proc/meminfo as Linux 3.14 and later write them.
constexpr const char* kCurrentKernel =
    "MemTotal:       24678068 kB\n"
    "MemFree:        18108012 kB\n"
    "MemAvailable:   22096920 kB\n"
    "Buffers:          231988 kB\n"
    "Cached:          3766108 kB\n"
    "SwapCached:            0 kB\n"
    "HugePages_Total:       0\n";

// An older kernel, without the MemAvailable line.
constexpr const char* kOlderKernel =
    "MemTotal:        2054764 kB\n"
    "MemFree:          120528 kB\n"
    "Buffers:           81024 kB\n"
    "Cached:           906840 kB\n"
    "SwapCached:         4128 kB\n"
    "Active:          1064360 kB\n";

TEST(MemInfoTest, TakesTheKernelsFigureOrFreeMemoryPlusThePageCache) {
    // The text counts in kB and the result in bytes. For the older kernel 120528 + 906840 =
    // 1027368 kB, times 1024 is 1052024832 bytes. A MemAvailable line without a number counts as
    // missing, so that row falls back to 7 + 1 = 8 kB.
    const struct {
        const char* name;
        std::string meminfo;
        std::optional<std::uint64_t> bytes;
    } cases[] = {
        {"MemAvailable given", kCurrentKernel, 22096920 * kKiB},
        {"no MemAvailable", kOlderKernel, (120528 + 906840) * kKiB},
        {"MemAvailable last, no trailing newline",
         "MemFree: 10 kB\nCached: 5 kB\nMemAvailable: 12 kB", 12 * kKiB},
        {"SwapCached is not Cached", "MemFree: 10 kB\nSwapCached: 5 kB\n", std::nullopt},
        {"no free memory figure", "MemTotal: 100 kB\nCached: 5 kB\n", std::nullopt},
        {"empty text", "", std::nullopt},
        {"garbled lines are skipped", "MemAvailable: viel\nMemFree: 7 kB\nCached: 1 kB\n",
         8 * kKiB},
    };
    for (const auto& c : cases) {
        // Comparing the optionals whole also tells an unknown figure from a figure of zero.
        EXPECT_EQ(availableMemoryOf(c.meminfo), c.bytes) << c.name;
    }
}

}  // namespace
}  // namespace rezepta
