#pragma once

// The rezepta-convert command:
//
//   rezepta-convert [--to FORMAT] [--category N] INPUT... [-o OUTPUT]
//
// Reads every input (its format recognised by content), converts the
// recipes and writes them through the platform's atomic writer, so that a
// failed run leaves no partial file. Exit status 0 on success, 1 for bad
// input or a failed write, 2 for a wrong call.

#include <ostream>
#include <span>
#include <string>

#include "base/Platform.h"

namespace rezepta::convert {

// `args` are the arguments after the program name. The result goes to `out`
// (what was written), notes and errors to `err`, all in UTF-8.
int runConvert(std::span<const std::string> args, Platform& platform, std::ostream& out,
               std::ostream& err);

}  // namespace rezepta::convert
