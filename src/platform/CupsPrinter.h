#pragma once

// The printer "PRN": a text/plain job on the CUPS default destination. The
// program writes code page 850 bytes; the job carries them as UTF-8, so that
// any CUPS printer prints the umlauts and the rule characters as meant.

#include <memory>

#include "base/SystemServices.h"

namespace rezepta {

// The CUPS client library, loaded by the first print.
inline constexpr const char* kCupsLibrary = "libcups.so.2";

// nullptr when `library` cannot be loaded, no CUPS server answers, there is
// no default destination, or the job cannot be created.
std::unique_ptr<TextOutput> openCupsPrinter(const char* library = kCupsLibrary);

}  // namespace rezepta
