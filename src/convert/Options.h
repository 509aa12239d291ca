#pragma once

// The command line of rezepta-convert:
//
//   rezepta-convert [--to FORMAT] [--category N] [--zeichensatz dos|ansi|utf8]
//                   INPUT... [-o OUTPUT]
//
// Options take their value as the next argument or after "=" ("--to=json").

#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "convert/Formats.h"

namespace rezepta::convert {

struct Options {
    std::optional<Target> to;
    int category = 0;  // 1 … 6, or 0 when not given
    std::vector<std::string> inputs;
    std::optional<std::string> output;
    std::optional<CodePage> codePage;  // --zeichensatz
    bool help = false;
};

// The options, or a German sentence saying what is wrong with them.
std::variant<Options, std::string> parseOptions(std::span<const std::string> args);

// The usage line, and the whole text of --help after it.
std::string_view usage();
std::string help();

}  // namespace rezepta::convert
