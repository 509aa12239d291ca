#pragma once

// The free-memory figure of a Linux kernel, from the text of /proc/meminfo.

#include <cstdint>
#include <optional>
#include <string_view>

namespace rezepta {

// Bytes available to a new allocation without swapping: the kernel's own
// estimate "MemAvailable" where it gives one (since Linux 3.14), otherwise
// "MemFree" plus the page cache ("Cached"), which the kernel gives back on
// demand. nullopt when the text holds neither.
std::optional<std::uint64_t> availableMemoryOf(std::string_view meminfo);

}  // namespace rezepta
