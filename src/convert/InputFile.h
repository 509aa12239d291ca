#pragma once

// Reading one input of rezepta-convert through the platform: only a regular
// file is read, and only up to kMaxInputSize bytes, so that a directory, a
// FIFO or a device such as /dev/zero is refused at once instead of blocking
// or filling the memory.

#include <cstdint>
#include <optional>
#include <string>

#include "base/SystemServices.h"

namespace rezepta::convert {

// Far above any real collection (a million recipes in MealMaster are about
// 50 MB), and low enough that the conversion's memory stays within reach.
inline constexpr std::uint64_t kMaxInputSize = std::uint64_t{512} << 20;

struct InputBytes {
    std::string bytes;
    std::optional<std::string> error;  // names the file and what is wrong
};

// The whole content of the file at `path`, in the file system's bytes as the
// user typed it.
InputBytes readInputFile(SystemServices& system, const std::string& path);

}  // namespace rezepta::convert
